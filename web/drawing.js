// Output on its way to the terminal, in pieces small enough that the page
// answers keys between them, two pieces in the terminal's hands at a time.
// The pieces are buffers of the drawing's own, used again once drawn, so
// that a long listing leaves no garbage behind it to collect.
"use strict";

class Drawing {
  // `terminal` draws; `pieceSize` bytes go to it at once at most.
  constructor(terminal, pieceSize) {
    this.terminal = terminal;
    this.pieceSize = pieceSize;
    this.queue = []; // [buffer, bytes used]
    this.queued = 0;
    this.inTerminal = 0;
    this.free = [];
    this.waiters = []; // [bytes behind at most, callback]
  }
  get behind() {
    return this.queued + this.inTerminal;
  }
  // Copies `bytes`, which stay valid only during the call.
  add(bytes) {
    for (let at = 0; at < bytes.length;) {
      let last = this.queue[this.queue.length - 1];
      if (!last || last[1] === this.pieceSize) {
        last = [this.free.pop() || new Uint8Array(this.pieceSize), 0];
        this.queue.push(last);
      }
      const taken = Math.min(bytes.length - at, this.pieceSize - last[1]);
      last[0].set(bytes.subarray(at, at + taken), last[1]);
      last[1] += taken;
      at += taken;
      this.queued += taken;
    }
    this.pump();
  }
  pump() {
    while (this.queue.length > 0 && this.inTerminal < 2 * this.pieceSize) {
      const [buffer, size] = this.queue.shift();
      this.queued -= size;
      this.inTerminal += size;
      this.terminal.write(buffer.subarray(0, size), () => {
        this.inTerminal -= size;
        this.free.push(buffer);
        this.pump();
        this.tell();
      });
    }
  }
  // Calls back once at most `bytes` wait to be drawn.
  whenBehind(bytes, callback) {
    this.waiters.push([bytes, callback]);
    this.tell();
  }
  tell() {
    const ready = this.waiters.filter(([bytes]) => this.behind <= bytes);
    this.waiters = this.waiters.filter(([bytes]) => this.behind > bytes);
    for (const [, callback] of ready) {
      callback();
    }
  }
  // Drops what is not drawn yet; returns its size.
  stop() {
    const dropped = this.queued;
    for (const [buffer] of this.queue) {
      this.free.push(buffer);
    }
    this.queue = [];
    this.queued = 0;
    this.tell();
    return dropped;
  }
}
