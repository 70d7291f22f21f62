// The terminal's line input, as a terminal in line mode keeps it: echo,
// Backspace, Enter ends the line, Ctrl-D at the start of a line ends input
// (elsewhere it hands over the line so far, without a line end), Ctrl-Z is
// the end-of-input character, Ctrl-V takes the next key as it is, Ctrl-C
// ends the program. It holds `lineLimit` bytes of typed input at most, the
// lines handed over but not read yet counted: what comes beyond that but a
// line end, say the rest of a long line pasted, is dropped, as a terminal
// drops it.
"use strict";

// The longest input a terminal's line input holds, as Linux's does.
const lineLimit = 4095;
// Keys that send escape sequences (arrows, function keys) edit nothing.
const escapeSequence = /\x1b(\[[0-9;?]*[ -\/]*[@-~]|O.|.)?/y;
const inputFull = "full";

// Where in `data`, from `at`, the next line end or Ctrl-C stands.
function nextStop(data, at) {
  let next = data.length;
  for (const stop of ["\r", "\n", "\x03"]) {
    const found = data.indexOf(stop, at);
    if (found !== -1 && found < next) {
      next = found;
    }
  }
  return next;
}

class LineInput {
  // `sink` gets echo(bytes), deliver(bytes), interrupt() and unread(): the
  // bytes handed over that the program has not read yet.
  constructor(sink) {
    this.sink = sink;
    this.line = []; // [its bytes, its width on the screen], a character each
    this.bytes = 0;
    this.literalNext = false; // Ctrl-V typed: the next key is taken as it is
    this.echoes = [];
  }

  // Takes typed or pasted keys; returns how many characters of them were
  // not taken: dropped while the input was full, or left after the key
  // that ended the run. The work is bounded by what is taken, so a paste
  // of megabytes costs the page no more than a line of them.
  type(data) {
    let at = 0;
    let dropped = 0;
    try {
      while (at < data.length) {
        if (!this.literalNext && data[at] === "\x1b") {
          escapeSequence.lastIndex = at;
          escapeSequence.test(data);
          at = escapeSequence.lastIndex;
          continue;
        }
        const key = String.fromCodePoint(data.codePointAt(at));
        const taken = this.take(key);
        if (taken === inputFull) {
          // As a terminal's, a full line input takes a line end and Ctrl-C only.
          const next = nextStop(data, at + key.length);
          dropped += next - at;
          at = next;
          continue;
        }
        at += key.length;
        if (taken === false) {
          return dropped + data.length - at;
        }
      }
      return dropped;
    } finally {
      this.flushEcho();
    }
  }

  // One key: true, `inputFull` when the input holds no more, or false when the
  // run takes no more keys (Ctrl-C, or the line ended it).
  take(key) {
    if (this.literalNext) {
      this.literalNext = false;
      return this.typeCharacter(key);
    }
    if (key === "\x03") {
      this.flushEcho();
      this.clear();
      this.sink.interrupt();
      return false;
    }
    if (key === "\r" || key === "\n") {
      if (this.line.length === 0 && this.sink.unread() >= lineLimit) {
        return inputFull; // no line to end, no room for an empty one
      }
      this.echo("\r\n");
      return this.handOver(true);
    }
    if (key === "\x7f" || key === "\b") {
      if (this.line.length > 0) {
        const [encoded, width] = this.line.pop();
        this.bytes -= encoded.length;
        this.echo("\b \b".repeat(width));
      }
      return true;
    }
    if (key === "\x04") {
      return this.handOver(false);
    }
    if (key === "\x16") {
      this.literalNext = true;
      this.echo("^\b");
      return true;
    }
    if (key === "\x1a" || key === "\t" || key >= " ") {
      return this.typeCharacter(key);
    }
    return true;
  }

  // A character into the line; a control character is shown as a terminal
  // shows it, ^ and its letter.
  typeCharacter(key) {
    const code = key.charCodeAt(0);
    const control = code < 0x20 && key !== "\t";
    const encoded = control || code === 0x7f ? Uint8Array.of(code) : LineInput.encoder.encode(key);
    if (this.bytes + encoded.length + this.sink.unread() > lineLimit) {
      return inputFull;
    }
    const shown = control ? "^" + String.fromCharCode(code + 0x40) : code === 0x7f ? "^?" : key;
    this.line.push([encoded, shown.length]);
    this.bytes += encoded.length;
    this.echo(shown);
    return true;
  }

  // The line so far to the program, with a line feed or (Ctrl-D) without.
  handOver(withLineEnd) {
    const bytes = new Uint8Array(this.bytes + (withLineEnd ? 1 : 0));
    let at = 0;
    for (const [encoded] of this.line) {
      bytes.set(encoded, at);
      at += encoded.length;
    }
    if (withLineEnd) {
      bytes[at] = 10;
    }
    this.clear();
    this.flushEcho();
    return this.sink.deliver(bytes);
  }

  clear() {
    this.line = [];
    this.bytes = 0;
    this.literalNext = false;
  }

  // The echo of one call's keys goes to the screen in one piece.
  echo(text) {
    this.echoes.push(text);
  }
  flushEcho() {
    if (this.echoes.length > 0) {
      const text = this.echoes.join("");
      this.echoes = [];
      this.sink.echo(LineInput.encoder.encode(text));
    }
  }
}
LineInput.encoder = new TextEncoder();
