// One run of the program in the page: its line input, the drawing of its
// output, the log its saving replays, its report and, when a test asks,
// its measurements and every byte its terminal got.
"use strict";

// The drawing takes the output in pieces small enough that the page
// answers keys between them; a run pauses while more than `behindMost`
// bytes wait for the screen, and goes on below `behindFew`.
const pieceSize = 16384;
const behindMost = 2 << 20;
const behindFew = 512 << 10;
// The program gives way after `stretchMost` bytes (one of its writes, of
// 256 KiB): on a slow processor the 2 MiB up to `behindMost` were a task
// of a quarter of a second in which the page answered no key. It goes on
// as soon as the terminal has drawn a piece, in the terminal's own task,
// so that at full speed the drawing keeps its pace: a timer between the
// stretches halved it. The bound is the output, not a clock.
const stretchMost = 256 << 10;
// The terminal's screen-reader mode follows every character drawn, which
// triples the drawing time of a long listing, and reads out the first 20
// lines of it only: it is off once `readOutMost` bytes have come since the
// last key, and on again when the drawing has caught up.
const readOutMost = 65536;
// How much the program writes again between two rests, so that saving a
// long run leaves the page answering keys.
const replayStretch = 4 << 20;

// What a run's screen output follows from, kept in its place so that the
// page's memory does not grow with the output: the files at the run's
// start, the lines handed to the program, each echo of the keys with the
// count of the program's bytes before it, and that count so far.
class RunLog {
  constructor(files) {
    this.files = files.snapshot();
    this.lines = [];
    this.echoes = []; // [program bytes before it, its bytes]
    this.programBytes = 0;
    this.ending = null; // {status, fault} once the program has ended by itself
  }
  echo(bytes) {
    const last = this.echoes[this.echoes.length - 1];
    if (last && last[0] === this.programBytes) {
      const joined = new Uint8Array(last[1].length + bytes.length);
      joined.set(last[1]);
      joined.set(bytes, last[1].length);
      last[1] = joined;
    } else {
      this.echoes.push([this.programBytes, bytes]);
    }
  }
}

// A replay that went another way than the run: `produced` bytes of output,
// not the run's `target`.
class ReplayDiffers extends Error {
  constructor(produced, target) {
    super("running the program again gave " + produced + " bytes of output, not " + target);
    this.produced = produced;
    this.target = target;
  }
}

// The screen output of a logged run, made again: the program runs a
// second time, unseen, on its own copy of the files at the run's start
// and the same lines, and its bytes with the echo put back between them go
// into a Blob. Nothing of one replay is left for the next, so a run saves
// alike any number of times. Resolves to the Blob, or to a ReplayDiffers
// when the second run goes another way.
function replay(module, log) {
  const target = log.programBytes;
  const input = new TypedLines();
  for (const line of log.lines) {
    input.push(line);
  }
  const blobs = [];
  let pieces = [];
  let piecesSize = 0;
  let produced = 0;
  let nextEcho = 0;
  let sinceRest = 0;
  const keep = (bytes) => {
    pieces.push(bytes);
    piecesSize += bytes.length;
    if (piecesSize >= 1 << 20) {
      blobs.push(new Blob(pieces));
      pieces = [];
      piecesSize = 0;
    }
  };
  const echoesUpTo = (count) => {
    while (nextEcho < log.echoes.length && log.echoes[nextEcho][0] <= count) {
      keep(log.echoes[nextEcho][1]);
      nextEcho += 1;
    }
  };
  return new Promise((resolve) => {
    let run = null;
    const finish = (ending) => {
      echoesUpTo(produced);
      // The check: the second run wrote exactly as many bytes as the
      // first, ended as it did, and every echo found its place.
      const same = produced === target && nextEcho === log.echoes.length &&
        (log.ending === null || (ending !== null && ending.status === log.ending.status &&
          ending.fault === log.ending.fault));
      if (!same) {
        resolve(new ReplayDiffers(produced, target));
        return;
      }
      resolve(new Blob([...blobs, ...pieces], { type: "text/plain" }));
    };
    run = new NizRun(module, log.files.snapshot(), input, {
      output(bytes) {
        echoesUpTo(produced);
        keep(bytes.slice());
        produced += bytes.length;
        sinceRest += bytes.length;
      },
      // A run that has not ended by itself is made again up to where it
      // stands or was interrupted.
      holdOutput: () => sinceRest >= replayStretch || (log.ending === null && produced >= target),
      paused() {
        if (log.ending === null && produced >= target) {
          finish(null);
        } else {
          sinceRest = 0;
          setTimeout(() => run.resume(), 0);
        }
      },
      waiting: () => finish(null),
      fileCreated() {},
      ended: (status, fault) => finish({ status, fault }),
    });
    run.start();
  });
}

// What the page shows of a run, told by it: waiting(), paused(),
// fileCreated(), ended(run) and drawingStopped(bytes dropped).
class PageRun {
  // The run numbered `number` of the page, on `files`, drawn on `terminal`.
  // `tested` says what a test asked for: {recording, measuring}.
  constructor(number, files, terminal, view, tested) {
    this.terminal = terminal;
    this.view = view;
    this.files = files;
    this.run = null; // the NizRun, once the module is instantiated
    this.live = true; // until the program ends
    this.input = new TypedLines();
    this.lineInput = new LineInput({
      echo: (bytes) => this.echo(bytes),
      deliver: (bytes) => this.deliver(bytes),
      interrupt: () => this.interrupt(),
      unread: () => this.input.lines.reduce((sum, line) => sum + line.length, 0),
    });
    this.drawing = new Drawing(terminal, pieceSize);
    this.log = new RunLog(files);
    this.reportText = "";
    this.interrupted = false;
    this.undrawn = 0; // bytes Ctrl-C kept off the screen
    this.stretch = 0; // bytes written since the program last gave way
    this.sinceKey = 0; // bytes shown since the last key
    this.cutShort = false; // Ctrl-C came while the output was being drawn
    this.transcript = tested.recording ? [] : null;
    this.record = runRecord(number, this, tested);
  }

  start(module) {
    this.run = new NizRun(module, this.files, this.input, this.io());
    return this.run.start();
  }

  get waits() {
    return this.live && this.run !== null && this.run.state === "waiting";
  }

  // Keys typed or pasted; returns how many characters were dropped.
  typeKeys(data) {
    if (this.run === null) {
      return 0;
    }
    this.sinceKey = 0;
    if (!this.live) {
      if (data.includes("\x03")) {
        this.view.drawingStopped(this.stopDrawing());
      }
      return 0;
    }
    return this.lineInput.type(data);
  }

  // The answers to the module's imports.
  io() {
    const record = this.record;
    return {
      output: (bytes, handle) => {
        this.log.programBytes += bytes.length;
        this.stretch += bytes.length;
        record.stretched(this.stretch);
        this.show(bytes);
        if (handle === PageContract.standardError) {
          this.reportText += new TextDecoder("latin1").decode(bytes);
        }
      },
      holdOutput: () => this.drawing.behind > behindMost || this.stretch >= stretchMost,
      paused: () => {
        this.stretch = 0;
        const resume = () => this.interrupted || this.run.resume();
        const behind = this.drawing.behind;
        if (behind > behindMost) {
          this.drawing.whenBehind(behindFew, () => setTimeout(resume, 0));
        } else if (behind > 0) {
          this.drawing.whenBehind(behind - 1, resume);
        } else {
          setTimeout(resume, 0); // drawn already, as the terminal may right after a key
        }
        this.view.paused();
      },
      waiting: () => {
        this.stretch = 0;
        record.measure("firstPromptMs");
        record.waiting = true;
        this.view.waiting();
      },
      fileCreated: () => this.view.fileCreated(),
      ended: (status, fault) => {
        record.measure("endedMs");
        this.drawing.whenBehind(0, () => record.measure("shownMs"));
        record.status = status;
        record.fault = fault;
        record.waiting = false;
        this.live = false;
        if (!this.interrupted) {
          this.log.ending = { status, fault };
        }
        this.view.ended(this);
      },
    };
  }

  // The echo of the keys.
  echo(bytes) {
    this.log.echo(bytes);
    this.show(bytes);
  }

  show(bytes) {
    this.sinceKey += bytes.length;
    const options = this.terminal.options;
    if (this.sinceKey > readOutMost && options.screenReaderMode) {
      options.screenReaderMode = false;
      this.drawing.whenBehind(0, () => {
        options.screenReaderMode = true;
      });
    }
    this.drawing.add(bytes);
    if (this.transcript !== null) {
      this.transcript.push(bytes.slice());
    }
  }

  // A line for the program; false once it has ended the run.
  deliver(bytes) {
    this.record.measure("lastAnswerMs");
    this.input.push(bytes);
    this.log.lines.push(bytes);
    if (this.run.state === "waiting") {
      this.record.waiting = false;
      this.run.inputReady();
    }
    return this.live;
  }

  interrupt() {
    const drawing = this.drawing.behind > 0 || this.run.state === "paused";
    this.interrupted = true; // before the drawing stops, which would resume the run
    this.stopDrawing();
    this.cutShort = drawing;
    this.echo(LineInput.encoder.encode("^C"));
    this.input.clear();
    this.run.interrupt();
  }

  stopDrawing() {
    const dropped = this.drawing.stop();
    this.undrawn += dropped;
    return dropped;
  }

  // The report the program wrote, without its blank lines.
  get report() {
    return this.reportText.replace(/\r/g, "").trim();
  }

  // Whether leaving the page now would lose something typed.
  get typedInto() {
    return this.live && (this.log.lines.length > 0 || this.lineInput.bytes > 0);
  }
}

// What the tests and the curious can read of a run (window.niz.record): its
// state always; the times of its steps, from its start, when a test asks
// (niz.html?measure or ?record); every byte its terminal got, one
// character a byte, with ?record only.
function runRecord(number, run, { recording, measuring }) {
  const startedAt = performance.now();
  const record = { status: null, fault: null, waiting: false, runs: number };
  if (measuring) {
    Object.assign(record, {
      firstPromptMs: null,
      endedMs: null, // from the start to the exit
      lastAnswerMs: null, // when the last typed line was handed over
      shownMs: null, // when the terminal had shown all the run's output
      openedToFirstPromptMs: null, // the page's opening to the first run's first prompt
      longestStretchBytes: 0, // the most the program wrote before it gave way
    });
  }
  Object.defineProperty(record, "stretched", {
    value(bytes) {
      if (measuring && bytes > record.longestStretchBytes) {
        record.longestStretchBytes = bytes;
      }
    },
  });
  Object.defineProperty(record, "measure", {
    value(step) {
      if (!measuring) {
        return;
      }
      const now = performance.now();
      if (step === "lastAnswerMs" || record[step] === null) {
        record[step] = now - startedAt;
      }
      if (step === "firstPromptMs" && number === 1 && record.openedToFirstPromptMs === null) {
        record.openedToFirstPromptMs = now;
      }
    },
  });
  Object.defineProperty(record, "transcript", {
    enumerable: true,
    get() {
      if (!recording) {
        return null;
      }
      let text = "";
      for (const part of run.transcript) {
        for (let at = 0; at < part.length; at += 8192) {
          text += String.fromCharCode.apply(null, part.subarray(at, at + 8192));
        }
      }
      return text;
    },
  });
  return record;
}
