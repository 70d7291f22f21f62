// The page around the program: the terminal with its line input, the file
// "nizovi" to download or remove, and a new run.
"use strict";

(function () {
  const moduleText = document.getElementById("niz-module").textContent.trim();
  const screen = document.getElementById("screen");
  const statusLine = document.getElementById("status");
  const reportBox = document.getElementById("report");
  const fileList = document.getElementById("files");
  const newRunButton = document.getElementById("new-run");

  const term = new Terminal({
    cols: 80,
    rows: 24,
    scrollback: 20000,
    convertEol: false, // the program's CR LF is shown as written
    cursorBlink: true,
    fontFamily: "monospace",
  });
  term.open(screen);

  const files = new MemoryFiles();
  const input = new TypedLines();
  const encoder = new TextEncoder();
  // The longest line a terminal's line input holds, as Linux's does; keys
  // past it are not taken.
  const lineLimit = 4095;

  let modulePromise = null;
  let run = null;
  let editLine = []; // bytes of the line being typed
  let pendingOutput = [];

  // What the test and the curious can read: every byte the terminal got in
  // the last run, its exit status and its timings.
  let transcriptParts = [];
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
  // Byte for byte, one character a byte.
  Object.defineProperty(record, "transcript", {
    enumerable: true,
    get() {
      let text = "";
      for (const part of transcriptParts) {
        for (let at = 0; at < part.length; at += 8192) {
          text += String.fromCharCode.apply(null, part.subarray(at, at + 8192));
        }
      }
      return text;
    },
  });
  window.niz = {
    record,
    files,
    newRun: () => startRun(),
    divideForTest: (a, b) => run.enter(() => run.exports.niz_divide(a, b)),
  };

  function show(bytes) {
    pendingOutput.push(bytes);
    transcriptParts.push(bytes);
  }

  // Output reaches the terminal in one piece each time the program stops
  // to wait or ends: a long listing is one write, not ten thousand.
  function flush(shown) {
    if (pendingOutput.length === 0) {
      if (shown) {
        shown();
      }
      return;
    }
    const total = pendingOutput.reduce((sum, part) => sum + part.length, 0);
    const joined = new Uint8Array(total);
    let at = 0;
    for (const part of pendingOutput) {
      joined.set(part, at);
      at += part.length;
    }
    pendingOutput = [];
    term.write(joined, shown);
  }

  let reportText = "";
  let interrupted = false;

  const io = {
    output(bytes, handle) {
      show(bytes);
      if (handle === 2) {
        reportText += new TextDecoder("latin1").decode(bytes);
      }
    },
    waiting() {
      flush();
      if (record.firstPromptMs === null) {
        record.firstPromptMs = performance.now() - record.startedAt;
        if (record.runs === 1) {
          record.openedToFirstPromptMs = performance.now(); // from the page's opening
        }
      }
      record.waiting = true;
    },
    ended(status, fault) {
      record.endedMs = performance.now() - record.startedAt;
      flush(() => {
        record.shownMs = performance.now() - record.startedAt;
      });
      record.status = status;
      record.fault = fault;
      record.waiting = false;
      if (fault !== null) {
        statusLine.textContent = "The program stopped on a fault: " + fault;
      } else if (interrupted) {
        statusLine.textContent = "The program was interrupted by Ctrl-C, exit status " + status + ".";
      } else {
        statusLine.textContent = "The program ended with exit status " + status + ".";
      }
      reportBox.textContent = reportText.replace(/\r/g, "").trim();
      reportBox.hidden = reportText.length === 0;
      showFiles();
      newRunButton.disabled = false;
      newRunButton.focus({ preventScroll: true });
      run = null;
    },
  };

  function showFiles() {
    fileList.replaceChildren();
    for (const name of files.names()) {
      const bytes = files.bytes(name);
      const item = document.createElement("li");
      const link = document.createElement("a");
      link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
      link.download = name;
      link.textContent = "Download \u201c" + name + "\u201d";
      link.className = "download";
      const size = document.createElement("span");
      size.textContent = " (" + bytes.length + " bytes) ";
      const remove = document.createElement("button");
      remove.textContent = "Remove";
      remove.className = "remove";
      remove.addEventListener("click", () => {
        files.remove(name);
        showFiles();
      });
      item.append(link, size, remove);
      fileList.append(item);
    }
    if (files.names().length === 0) {
      const item = document.createElement("li");
      item.textContent = "No file yet: a run that writes to \u201cnizovi\u201d leaves it here.";
      fileList.append(item);
    }
  }

  async function loadModule() {
    const binary = atob(moduleText);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) {
      bytes[i] = binary.charCodeAt(i);
    }
    return WebAssembly.compile(bytes);
  }

  async function startRun() {
    if (run !== null) {
      return;
    }
    if (modulePromise === null) {
      modulePromise = loadModule();
    }
    term.reset();
    input.clear();
    editLine = [];
    reportText = "";
    interrupted = false;
    reportBox.hidden = true;
    statusLine.textContent = "Running.";
    newRunButton.disabled = true;
    transcriptParts = [];
    record.status = null;
    record.fault = null;
    record.waiting = false;
    record.firstPromptMs = null;
    record.endedMs = null;
    record.lastAnswerMs = null;
    record.shownMs = null;
    record.runs += 1;
    record.startedAt = performance.now();
    const module = await modulePromise;
    run = new NizRun(module, files, input, io);
    term.focus();
    await run.start();
  }

  function deliver(line) {
    record.lastAnswerMs = performance.now() - record.startedAt;
    input.push(line);
    if (run !== null) {
      record.waiting = false;
      run.inputReady();
    }
  }

  // The terminal's line input: echo, Backspace, Enter ends the line,
  // Ctrl-D at the start of a line ends input (elsewhere it hands over the
  // line so far, without a line end), Ctrl-C ends the program.
  term.onData((data) => {
    if (run === null) {
      return;
    }
    // Keys that send escape sequences (arrows, function keys) edit nothing.
    data = data.replace(/\x1b(\[[0-9;?]*[ -\/]*[@-~]|O.|.)?/g, "");
    for (const key of data) {
      if (key === "\r" || key === "\n") {
        show(encoder.encode("\r\n"));
        deliver(Uint8Array.from([...editLine, 10]));
        editLine = [];
      } else if (key === "\x7f" || key === "\b") {
        if (editLine.length > 0) {
          // A character typed as several bytes goes as one.
          let dropped;
          do {
            dropped = editLine.pop();
          } while ((dropped & 0xc0) === 0x80 && editLine.length > 0);
          show(encoder.encode("\b \b"));
        }
      } else if (key === "\x03") {
        show(encoder.encode("^C"));
        input.clear();
        editLine = [];
        flush();
        interrupted = true;
        run.interrupt();
        return;
      } else if (key === "\x04") {
        deliver(Uint8Array.from(editLine));
        editLine = [];
      } else if (key === "\t" || key >= " ") {
        const bytes = encoder.encode(key);
        if (editLine.length + bytes.length > lineLimit) {
          continue;
        }
        editLine.push(...bytes);
        show(bytes);
      }
    }
    flush();
  });

  newRunButton.addEventListener("click", () => startRun());
  showFiles();
  startRun();
})();
