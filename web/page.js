// The page around the program: the terminal with its line input and keys,
// the paced drawing of the output, its saving by a second run of the
// program, the file "nizovi" to download or remove, the guide's reports,
// and a new run.
"use strict";

(function () {
  const moduleText = document.getElementById("niz-module").textContent.trim();
  const screen = document.getElementById("screen");
  const statusLine = document.getElementById("status");
  const reportBox = document.getElementById("report");
  const fileList = document.getElementById("files");
  const newRunButton = document.getElementById("new-run");
  const saveButton = document.getElementById("save-output");
  const keyButtons = [...document.querySelectorAll("#keys button")];

  // The whole output of a run is kept for a test only when the page is
  // opened as niz.html?record.
  const recording = new URLSearchParams(location.search).has("record");

  const scrollback = 20000;
  const narrow = window.matchMedia("(max-width: 700px)").matches;
  const term = new Terminal({
    cols: 80,
    rows: 24,
    scrollback,
    convertEol: false, // the program's CR LF is shown as written
    cursorBlink: true,
    fontFamily: "monospace",
    fontSize: narrow ? 13 : 15,
    screenReaderMode: true,
  });
  const fit = new FitAddon.FitAddon();
  term.loadAddon(fit);
  term.open(screen);

  // At most 80 columns, fewer where the page is narrower (a phone): the
  // terminal wraps what does not fit, as a narrow window does.
  function fitColumns() {
    const proposed = fit.proposeDimensions();
    if (proposed && Number.isFinite(proposed.cols)) {
      const cols = Math.max(20, Math.min(80, proposed.cols));
      if (cols !== term.cols) {
        term.resize(cols, term.rows);
      }
    }
  }
  screen.style.width = "100%";
  screen.style.maxWidth = "calc(80ch + 40px)";
  fitColumns();
  window.addEventListener("resize", fitColumns);

  const files = new MemoryFiles();
  const encoder = new TextEncoder();
  // The longest line a terminal's line input holds, as Linux's does; keys
  // past it are not taken.
  const lineLimit = 4095;
  // The drawing takes the output in pieces small enough that the page
  // answers keys between them; a run pauses while more than `behindMost`
  // bytes wait for the screen, and goes on below `behindFew`.
  const pieceSize = 16384;
  const behindMost = 2 << 20;
  const behindFew = 512 << 10;
  // The terminal's screen-reader mode follows every character drawn, which
  // triples the drawing time of a long listing, and reads out the first 20
  // lines of it only: it is off once `readOutMost` bytes have come since the
  // last key, and on again when the drawing has caught up.
  const readOutMost = 65536;

  // Output on its way to the terminal: a queue of pieces, two in the
  // terminal's hands at a time.
  class Drawing {
    constructor() {
      this.queue = [];
      this.queued = 0;
      this.inTerminal = 0;
      this.stopped = false;
      this.waiters = []; // [bytes behind at most, callback]
    }
    get behind() {
      return this.queued + this.inTerminal;
    }
    add(bytes) {
      if (this.stopped || bytes.length === 0) {
        return;
      }
      this.queue.push(bytes);
      this.queued += bytes.length;
      this.pump();
    }
    pump() {
      while (this.queue.length > 0 && this.inTerminal < 2 * pieceSize) {
        let piece = this.queue[0];
        if (piece.length > pieceSize) {
          this.queue[0] = piece.subarray(pieceSize);
          piece = piece.subarray(0, pieceSize);
        } else {
          this.queue.shift();
        }
        this.queued -= piece.length;
        this.inTerminal += piece.length;
        const size = piece.length;
        term.write(piece, () => {
          this.inTerminal -= size;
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
      this.queue = [];
      this.queued = 0;
      this.tell();
      return dropped;
    }
  }

  // What a run's screen output follows from, kept in its place so that
  // the page's memory does not grow with the output: the files at the
  // run's start, the lines handed to the program, each echo of the keys
  // with the count of the program's bytes before it, and that count so far.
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

  // How much the program writes again between two rests, so that saving a
  // long run leaves the page answering keys.
  const replayStretch = 4 << 20;

  // The screen output of a logged run, made again: the program runs a
  // second time, unseen, on the same files and lines, and its bytes with
  // the echo put back between them go into a Blob. Resolves to the Blob, or
  // to an Error when the second run goes another way.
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
          resolve(new Error("running the program again gave " + produced + " bytes of output, not " + target));
          return;
        }
        resolve(new Blob([...blobs, ...pieces], { type: "text/plain" }));
      };
      run = new NizRun(module, log.files, input, {
        output(bytes) {
          echoesUpTo(produced);
          keep(bytes);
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

  // What the tests and the curious can read: the last run's exit status,
  // fault and timings, and with ?record every byte its terminal got.
  const record = {
    status: null,
    fault: null,
    waiting: false,
    runs: 0,
    startedAt: 0,
    firstPromptMs: null,
    endedMs: null, // from the start to the exit
    lastAnswerMs: null, // when the last typed line was handed over
    shownMs: null, // when the terminal had shown all the run's output
    openedToFirstPromptMs: null, // the page's opening to the first run's first prompt
  };
  // Byte for byte, one character a byte; null unless recording.
  Object.defineProperty(record, "transcript", {
    enumerable: true,
    get() {
      if (!recording || current === null) {
        return null;
      }
      let text = "";
      for (const part of current.transcript) {
        for (let at = 0; at < part.length; at += 8192) {
          text += String.fromCharCode.apply(null, part.subarray(at, at + 8192));
        }
      }
      return text;
    },
  });

  // The reports a run can end with here, and what to do about each.
  const reportHelp = [
    ["F6415", "OPEN(nizovi)", "file already exists",
      "\u201cnizovi\u201d is there from an earlier file run: download it if you want it, press Remove, then New run."],
    ["F6311", "READ(nizovi)", "illegal record number", "Records are numbered from 1: start the reading at 1 or more."],
    ["F6501", "READ(nizovi)", "end of file encountered",
      "The reading went past the last record written (the file holds n records); the records before it were listed."],
    ["F6103", "READ(nizovi)", "invalid REAL",
      "An element of 1e10 or more, or of \u22121e9 or less, is written as asterisks and cannot be read back."],
    ["F6101", "READ(nizovi)", "invalid INTEGER",
      "A record number of 100000 or more is written as asterisks and cannot be read back."],
    ["F6501", "READ(CON)", "end of file encountered",
      "The input ended (Ctrl-D at the start of a line, or a line with Ctrl-Z) before every answer was given."],
    ["F6100", "READ(CON)", "INTEGER overflow on input", "A whole number lies beyond \u00b12147483647."],
    ["F6101", "READ(CON)", "invalid INTEGER",
      "A whole number was expected (n, the choice, the count, the first record): 1.5 or abc is refused."],
    ["F6302", "READ(CON)", "multiple radix specifiers", "A number has two #, as 16#1#2."],
    ["F6303", "READ(CON)", "illegal radix specifier", "The radix before # must be 2 to 36, without a sign."],
    ["F6102", "READ(CON)", "REAL indefinite ( uninitialized or previous error )",
      "A number starts with two decimal points."],
    ["F6103", "READ(CON)", "invalid REAL", "b or k is not a number, as 1e, 1.2.3 or abc."],
    ["F6104", "READ(CON)", "REAL math overflow", "b or k lies beyond about \u00b11.8e308."],
    ["F6502", "READ(CON)", "positive integer expected in repeat field", "The count before * must be 1 or more."],
    ["F6503", "READ(CON)", "multiple repeat field", "A value has two *, as 2*3*4."],
    ["F6504", "READ(CON)", "invalid number in list-directed input", "A number in quotes or parentheses, as '5' or (5)."],
    ["F6407", "READ(CON)", "terminal buffer overflow", "A typed line is longer than 130 characters."],
    ["M6104", "MATH", "floating-point error: overflow",
      "The sequence grew beyond about \u00b11.8e308 (exit status 132)."],
  ];

  function helpFor(report) {
    const found = /run-time error (\S+): ?(\S+)/.exec(report);
    if (!found) {
      return null;
    }
    const row = reportHelp.find(([code, where]) => code === found[1] && where === found[2]);
    return row ? row[3] : null;
  }

  function fillReportTable() {
    const body = document.querySelector("#reports tbody");
    for (const [code, where, text, help] of reportHelp) {
      const row = document.createElement("tr");
      const report = document.createElement("td");
      const shown = document.createElement("code");
      shown.textContent = code + " " + where + " - " + text;
      report.append(shown);
      const meaning = document.createElement("td");
      meaning.textContent = help;
      row.append(report, meaning);
      body.append(row);
    }
  }

  // One run: the program, its line input, its output and its report.
  class RunState {
    constructor() {
      this.run = null; // the NizRun, once the module is instantiated
      this.live = true; // until the program ends
      this.input = new TypedLines();
      this.editLine = []; // [character, its bytes, its width on the screen]
      this.editBytes = 0;
      this.literalNext = false; // Ctrl-V typed: the next key is taken as it is
      this.reportText = "";
      this.interrupted = false;
      this.drawing = new Drawing();
      this.log = new RunLog(files);
      this.transcript = [];
      this.undrawn = 0; // bytes Ctrl-C kept off the screen
      this.sinceKey = 0; // bytes shown since the last key
      this.cutShort = false; // Ctrl-C came while the output was being drawn
    }
    // The program's output.
    output(bytes) {
      this.log.programBytes += bytes.length;
      this.show(bytes);
    }
    // The echo of the keys.
    echo(bytes) {
      this.log.echo(bytes);
      this.show(bytes);
    }
    show(bytes) {
      this.sinceKey += bytes.length;
      if (this.sinceKey > readOutMost && term.options.screenReaderMode) {
        term.options.screenReaderMode = false;
        this.drawing.whenBehind(0, () => {
          term.options.screenReaderMode = true;
        });
      }
      this.drawing.add(bytes);
      if (recording) {
        this.transcript.push(bytes);
      }
    }
    get waits() {
      return this.live && this.run !== null && this.run.state === "waiting";
    }
  }

  let modulePromise = null;
  let current = null;
  const downloaded = new Map(); // file name to its size when downloaded

  function ioFor(state) {
    return {
      output(bytes, handle) {
        state.output(bytes);
        if (handle === 2) {
          state.reportText += new TextDecoder("latin1").decode(bytes);
        }
      },
      holdOutput() {
        return state.drawing.behind > behindMost;
      },
      paused() {
        state.drawing.whenBehind(behindFew, () => setTimeout(() => state.run.resume(), 0));
        refreshFileSizes();
      },
      waiting() {
        if (record.firstPromptMs === null) {
          record.firstPromptMs = performance.now() - record.startedAt;
          if (record.runs === 1) {
            record.openedToFirstPromptMs = performance.now(); // from the page's opening
          }
        }
        record.waiting = true;
        showFiles();
      },
      fileCreated() {
        showFiles();
      },
      ended(status, fault) {
        record.endedMs = performance.now() - record.startedAt;
        state.drawing.whenBehind(0, () => {
          if (record.shownMs === null) {
            record.shownMs = performance.now() - record.startedAt;
          }
        });
        record.status = status;
        record.fault = fault;
        record.waiting = false;
        state.live = false;
        if (!state.interrupted) {
          state.log.ending = { status, fault };
        }
        showEnd(state);
        showFiles();
        setKeysEnabled(false);
        newRunButton.disabled = false;
      },
    };
  }

  function showEnd(state) {
    const { status, fault } = record;
    const report = state.reportText.replace(/\r/g, "").trim();
    const help = helpFor(report);
    let text;
    if (fault !== null) {
      text = "The program stopped on a fault: " + fault;
    } else if (state.interrupted) {
      text = "The program was interrupted by Ctrl-C, exit status " + status + ".";
    } else {
      text = "The program ended with exit status " + status + ".";
    }
    if (report) {
      text += " " + report.split("\n").slice(-2).join(" ") + ".";
    }
    if (help) {
      text += " " + help;
    }
    if (state.cutShort) {
      text += " " + undrawnText(state.undrawn);
    }
    text += " New run or Ctrl-Enter starts again.";
    statusLine.textContent = text;
    reportBox.replaceChildren();
    if (report) {
      reportBox.append(report);
      if (help) {
        const line = document.createElement("p");
        line.className = "help";
        line.textContent = help;
        reportBox.append(line);
      }
    }
    reportBox.hidden = report.length === 0;
  }

  function undrawnText(bytes) {
    if (bytes === 0) {
      return "Ctrl-C stopped the drawing with the program.";
    }
    return "Ctrl-C stopped the drawing: the last " + bytes + " bytes of the output are not on the screen" +
      " (Save the screen output has them).";
  }

  function setKeysEnabled(enabled) {
    for (const button of keyButtons) {
      button.disabled = !enabled;
    }
  }

  // The file list: each file with its size, a download link and Remove.
  function showFiles() {
    const focusedRemove = document.activeElement && document.activeElement.classList.contains("remove");
    fileList.replaceChildren();
    for (const name of files.names()) {
      const item = document.createElement("li");
      const link = document.createElement("a");
      link.href = "#";
      link.download = name;
      link.textContent = "Download \u201c" + name + "\u201d";
      link.className = "download";
      link.addEventListener("click", () => {
        const bytes = files.bytes(name);
        URL.revokeObjectURL(link.dataset.url || "");
        link.dataset.url = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
        link.href = link.dataset.url;
        downloaded.set(name, bytes.length);
        // After the download, the next step is making room for a new file.
        setTimeout(() => remove.focus(), 0);
      });
      const size = document.createElement("span");
      size.className = "size";
      size.textContent = " (" + files.bytes(name).length + " bytes) ";
      const remove = document.createElement("button");
      remove.type = "button";
      remove.textContent = "Remove";
      remove.className = "remove";
      remove.disabled = current !== null && current.live; // the run may be writing it
      remove.addEventListener("click", () => {
        files.remove(name);
        downloaded.delete(name);
        showFiles();
        (newRunButton.disabled ? term : newRunButton).focus();
      });
      item.append(link, size, remove);
      fileList.append(item);
    }
    if (files.names().length === 0) {
      const item = document.createElement("li");
      item.textContent = "No file yet: a run that writes to \u201cnizovi\u201d leaves it here.";
      fileList.append(item);
    }
    if (focusedRemove) {
      const remove = fileList.querySelector("button.remove:not([disabled])");
      (remove || newRunButton).focus();
    }
  }

  // Sizes of files a paused run is writing, at most a few times a second.
  let sizesShownAt = 0;
  function refreshFileSizes() {
    if (performance.now() - sizesShownAt < 250) {
      return;
    }
    sizesShownAt = performance.now();
    const sizes = fileList.querySelectorAll("li .size");
    files.names().forEach((name, index) => {
      if (sizes[index]) {
        sizes[index].textContent = " (" + files.bytes(name).length + " bytes) ";
      }
    });
  }

  function unsaved() {
    return files.names().some((name) => downloaded.get(name) !== files.bytes(name).length);
  }

  window.addEventListener("beforeunload", (event) => {
    if ((current !== null && current.live) || unsaved()) {
      event.preventDefault();
      event.returnValue = ""; // older engines ask only when this is set
    }
  });

  async function loadModule() {
    const binary = atob(moduleText);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) {
      bytes[i] = binary.charCodeAt(i);
    }
    return WebAssembly.compile(bytes);
  }

  async function startRun() {
    if (current !== null && (current.live || current.run === null)) {
      return;
    }
    if (modulePromise === null) {
      modulePromise = loadModule();
    }
    if (current !== null) {
      // What the terminal still has of the last run is drawn before the reset.
      const last = current.drawing;
      last.stop();
      await new Promise((resolve) => last.whenBehind(0, resolve));
    }
    const state = new RunState();
    current = state;
    term.reset();
    reportBox.hidden = true;
    statusLine.textContent = "Running.";
    newRunButton.disabled = true;
    saveButton.disabled = false;
    setKeysEnabled(true);
    record.status = null;
    record.fault = null;
    record.waiting = false;
    record.firstPromptMs = null;
    record.endedMs = null;
    record.lastAnswerMs = null;
    record.shownMs = null;
    record.runs += 1;
    record.startedAt = performance.now();
    showFiles();
    const module = await modulePromise;
    state.run = new NizRun(module, files, state.input, ioFor(state));
    term.focus();
    await state.run.start();
  }

  function deliver(state, bytes) {
    record.lastAnswerMs = performance.now() - record.startedAt;
    state.input.push(bytes);
    state.log.lines.push(bytes);
    if (state.run.state === "waiting") {
      record.waiting = false;
      state.run.inputReady();
    }
  }

  function lineBytes(state) {
    const bytes = new Uint8Array(state.editBytes);
    let at = 0;
    for (const [, encoded] of state.editLine) {
      bytes.set(encoded, at);
      at += encoded.length;
    }
    state.editLine = [];
    state.editBytes = 0;
    return bytes;
  }

  // A character into the line being typed; a control character is shown
  // as a terminal shows it, ^ and its letter.
  function typeCharacter(state, key) {
    const code = key.charCodeAt(0);
    const control = code < 0x20 && key !== "\t";
    const encoded = control || code === 0x7f ? Uint8Array.of(code) : encoder.encode(key);
    if (state.editBytes + encoded.length > lineLimit) {
      return;
    }
    const shown = control ? "^" + String.fromCharCode(code + 0x40) : code === 0x7f ? "^?" : key;
    state.editLine.push([key, encoded, shown.length]);
    state.editBytes += encoded.length;
    state.echo(encoder.encode(shown));
  }

  function interrupt(state) {
    const drawing = state.drawing.behind > 0 || state.run.state === "paused";
    const dropped = state.drawing.stop();
    state.undrawn += dropped;
    if (!state.live) {
      if (dropped > 0) {
        statusLine.textContent += " " + undrawnText(dropped);
      }
      return;
    }
    state.cutShort = drawing;
    state.echo(encoder.encode("^C"));
    state.input.clear();
    state.editLine = [];
    state.editBytes = 0;
    state.interrupted = true;
    state.run.interrupt();
  }

  // The terminal's line input: echo, Backspace, Enter ends the line,
  // Ctrl-D at the start of a line ends input (elsewhere it hands over the
  // line so far, without a line end), Ctrl-Z is the end-of-input
  // character, Ctrl-V takes the next key as it is, Ctrl-C ends the
  // program. A run that has ended takes no keys.
  function typeKeys(data) {
    const state = current;
    if (state === null || state.run === null) {
      return;
    }
    state.sinceKey = 0;
    if (!state.live) {
      if (data.includes("\x03")) {
        interrupt(state); // stops the drawing
      }
      return;
    }
    if (!state.literalNext) {
      // Keys that send escape sequences (arrows, function keys) edit nothing.
      data = data.replace(/\x1b(\[[0-9;?]*[ -\/]*[@-~]|O.|.)?/g, "");
    }
    for (const key of data) {
      if (state.literalNext) {
        state.literalNext = false;
        typeCharacter(state, key);
      } else if (key === "\x03") {
        interrupt(state);
        return;
      } else if (key === "\r" || key === "\n") {
        state.echo(encoder.encode("\r\n"));
        const bytes = lineBytes(state);
        deliver(state, Uint8Array.from([...bytes, 10]));
      } else if (key === "\x7f" || key === "\b") {
        if (state.editLine.length > 0) {
          const [, encoded, width] = state.editLine.pop();
          state.editBytes -= encoded.length;
          state.echo(encoder.encode("\b \b".repeat(width)));
        }
      } else if (key === "\x04") {
        deliver(state, lineBytes(state));
      } else if (key === "\x16") {
        state.literalNext = true;
        state.echo(encoder.encode("^\b"));
      } else if (key === "\x1a" || key === "\t" || key >= " ") {
        typeCharacter(state, key);
      }
      if (!state.live) {
        return; // the line ended the run
      }
    }
  }

  term.onData(typeKeys);
  // A phone's keyboard types by input events with no key press, which the
  // terminal takes itself except in its screen-reader mode.
  let pressed = false;
  term.textarea.addEventListener("keypress", () => {
    pressed = true;
  }, true);
  term.textarea.addEventListener("input", (event) => {
    if (!pressed && event.inputType === "insertText" && event.data && term.options.screenReaderMode) {
      typeKeys(event.data);
    }
    pressed = false;
  });

  // Keys the page takes before the terminal: Tab leaves the terminal when
  // no read waits, or after Escape; Ctrl-C with a selection is the
  // browser's copy (the terminal fills it with the selection);
  // Ctrl-Enter starts a new run once a run has ended.
  let leaving = false;
  term.attachCustomKeyEventHandler((event) => {
    if (event.type !== "keydown" || ["Shift", "Control", "Alt", "Meta"].includes(event.key)) {
      return true;
    }
    const control = event.ctrlKey && !event.altKey && !event.metaKey;
    if (event.key === "Tab" && !control && (leaving || current === null || !current.waits)) {
      leaving = false;
      return false; // the browser moves the focus on
    }
    if (event.key === "Escape") {
      leaving = true;
      return false;
    }
    leaving = false;
    if (control && event.key.toLowerCase() === "c" && !event.shiftKey && term.hasSelection()) {
      return false;
    }
    if (control && event.key === "Enter" && current !== null && !current.live) {
      event.preventDefault();
      startRun();
      return false;
    }
    return true;
  });

  for (const button of keyButtons) {
    button.addEventListener("click", () => {
      typeKeys(button.dataset.key);
      if (current !== null && current.live) {
        term.focus();
      }
    });
  }

  saveButton.addEventListener("click", async () => {
    if (current === null || modulePromise === null) {
      return;
    }
    const saved = await replay(await modulePromise, current.log);
    if (saved instanceof Error) {
      statusLine.textContent += " The screen output could not be saved: " + saved.message + ".";
      return;
    }
    const link = document.createElement("a");
    link.href = URL.createObjectURL(saved);
    link.download = "niz-screen.txt";
    document.body.append(link);
    link.click();
    link.remove();
    // The bytes stay only while the browser may still be saving them.
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  });

  window.niz = {
    record,
    files,
    newRun: () => startRun(),
    divideForTest: (a, b) => current.run.enter(() => current.run.exports.niz_divide(a, b)),
  };

  newRunButton.addEventListener("click", () => startRun());
  fillReportTable();
  showFiles();
  startRun();
})();
