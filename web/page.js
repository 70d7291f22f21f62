// The page around the program: the terminal and its size, the keys and
// pastes, the status line, the file "nizovi" to download or remove, the
// saving of the screen output, and a new run. A run is a PageRun
// (page-run.js); every text comes from language.js's table, and is shown
// again in the other language when the switch changes it.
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

  // What a test asks for by the page's address: niz.html?measure keeps
  // each run's times, niz.html?record those and every byte of its output.
  const query = new URLSearchParams(location.search);
  const tested = { recording: query.has("record"), measuring: query.has("record") || query.has("measure") };

  const term = new Terminal({
    cols: 80,
    rows: 24,
    scrollback: 20000,
    convertEol: false, // the program's CR LF is shown as written
    cursorBlink: true,
    fontFamily: "monospace",
    fontSize: 15,
    screenReaderMode: true,
  });
  const fit = new FitAddon.FitAddon();
  term.loadAddon(fit);
  term.open(screen);
  screen.style.width = "100%";
  screen.style.maxWidth = "calc(80ch + 40px)";

  // The terminal's size follows the page's on every resize and turn: the
  // largest font at which 80 columns fit, or else the listing's lines (41
  // characters with a six-digit i), fewer rows where the controls after
  // the terminal would leave the window. The latest output stays in view
  // unless the user has scrolled back.
  const fontSizes = [15, 14, 13, 12];
  const wholeLines = 41;
  const fewestRows = 12;
  const besideGuide = window.matchMedia("(min-width: 1180px)");
  function columnsAt(size) {
    if (term.options.fontSize !== size) {
      term.options.fontSize = size;
    }
    const proposed = fit.proposeDimensions();
    return proposed && Number.isFinite(proposed.cols) ? proposed.cols : 0;
  }
  function fitTerminal() {
    const size = fontSizes.find((s) => columnsAt(s) >= 80) ||
      fontSizes.find((s) => columnsAt(s) >= wholeLines) || fontSizes[fontSizes.length - 1];
    const cols = Math.max(20, Math.min(80, columnsAt(size)));
    const rows = Math.max(fewestRows, Math.min(24, term.rows + rowsToSpare()));
    if (cols !== term.cols || rows !== term.rows) {
      term.resize(cols, rows);
    }
    keepLatestInView();
  }

  // Whether the user has scrolled back: set by the user's own scrolling
  // only, since a resize while output is drawn moves the terminal's view
  // too (its scroll area shrinks under it), and that must not count.
  let scrolledBack = false;
  const atLatest = () => term.buffer.active.viewportY >= term.buffer.active.baseY;
  function userScrolled() {
    requestAnimationFrame(() => {
      scrolledBack = !atLatest();
    });
  }
  function keepLatestInView() {
    if (!scrolledBack && !atLatest()) {
      term.scrollToBottom();
    }
  }
  for (const kind of ["wheel", "touchmove", "mouseup", "keyup"]) {
    screen.addEventListener(kind, userScrolled, { passive: true });
  }
  term.onWriteParsed(keepLatestInView);
  term.onResize(() => requestAnimationFrame(keepLatestInView));
  // Rows the terminal could give up (negative) or take (positive) so that
  // the controls and the file list end inside the window.
  function rowsToSpare() {
    const rowHeight = screen.querySelector(".xterm-screen").getBoundingClientRect().height / term.rows;
    const end = fileList.getBoundingClientRect().bottom + window.scrollY;
    const screenTop = screen.getBoundingClientRect().top + window.scrollY;
    if (!(rowHeight > 0) || !besideGuide.matches || screenTop > window.innerHeight / 2) {
      return 24; // a narrow page is read downwards: the whole terminal
    }
    return Math.floor((window.innerHeight - end) / rowHeight);
  }
  fitTerminal();
  window.addEventListener("resize", fitTerminal);
  window.addEventListener("orientationchange", fitTerminal);

  const files = new MemoryFiles();
  const downloaded = new Map(); // file name to its size when downloaded
  let modulePromise = null;
  let current = null;
  let runs = 0;

  const view = {
    waiting: () => showFiles(),
    paused: () => refreshFileSizes(),
    fileCreated: () => showFiles(),
    ended(run) {
      showEnd(run);
      showFiles();
      fitTerminal(); // the report may have pushed the controls down
      setKeysEnabled(false);
      newRunButton.disabled = false;
      // Nothing takes keys now: the cursor stops blinking and goes once
      // the output is on the screen.
      term.options.cursorBlink = false;
      run.drawing.whenBehind(0, () => {
        if (current === run) {
          term.write("\x1b[?25l");
        }
      });
    },
    drawingStopped(dropped) {
      if (dropped > 0) {
        addStatus(undrawnText(dropped));
      }
    },
  };

  // The status line is kept as its parts, each a function giving its text
  // in the page's language, so that a switch says it again.
  let statusParts = [];
  function showStatus() {
    statusLine.textContent = statusParts.map((part) => part()).filter(Boolean).join(" ");
  }
  function setStatus(...parts) {
    statusParts = parts;
    showStatus();
  }
  function addStatus(part) {
    statusParts.push(part);
    showStatus();
  }

  // Ctrl-Enter where a keyboard is likely: not where a finger points.
  const startsAgain = () =>
    PageLanguage.say(window.matchMedia("(pointer: coarse)").matches ? "startsAgainByTouch" : "startsAgain");

  function showEnd(run) {
    const { status, fault } = run.record;
    const report = run.report;
    let ending;
    if (fault !== null) {
      ending = () => PageLanguage.say("fault", fault);
    } else if (run.interrupted) {
      ending = () => PageLanguage.say("interrupted", status);
    } else {
      ending = () => PageLanguage.say("ended", status);
    }
    // The report is the program's own, in English.
    const reportLine = report ? report.split("\n").slice(-2).join(" ") + "." : "";
    setStatus(ending, () => reportLine, () => helpFor(report, PageLanguage.current()),
      run.cutShort ? undrawnText(run.undrawn) : () => "", startsAgain);
    showReport(report);
  }

  // The report's box: the program's report and what to do about it.
  function showReport(report) {
    const help = helpFor(report, PageLanguage.current());
    const serbian = PageLanguage.current() !== PageLanguage.english;
    reportBox.replaceChildren();
    reportBox.removeAttribute("lang");
    if (report) {
      reportBox.append(report);
      if (serbian) {
        reportBox.lang = PageLanguage.english;
      }
      if (help) {
        const line = document.createElement("p");
        line.className = "help";
        line.textContent = help;
        if (serbian) {
          line.lang = PageLanguage.current();
        }
        reportBox.append(line);
      }
    }
    reportBox.hidden = report.length === 0;
  }

  function undrawnText(bytes) {
    return bytes === 0 ? () => PageLanguage.say("drawingStoppedWithProgram") : () => PageLanguage.say("undrawn", bytes);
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
      link.textContent = PageLanguage.say("download", name);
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
      size.textContent = PageLanguage.say("size", files.bytes(name).length);
      const remove = document.createElement("button");
      remove.type = "button";
      remove.textContent = PageLanguage.say("remove");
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
      item.textContent = PageLanguage.say("noFile");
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
        sizes[index].textContent = PageLanguage.say("size", files.bytes(name).length);
      }
    });
  }

  // Leaving asks first only where something would be lost: answers typed
  // into a run still going, or a file not downloaded as it stands.
  function wouldLose() {
    const unsaved = files.names().some((name) => downloaded.get(name) !== files.bytes(name).length);
    return unsaved || (current !== null && current.typedInto);
  }
  window.addEventListener("beforeunload", (event) => {
    if (wouldLose()) {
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
    runs += 1;
    const run = new PageRun(runs, files, term, view, tested);
    current = run;
    term.reset();
    term.options.cursorBlink = true;
    reportBox.hidden = true;
    setStatus(() => PageLanguage.say("running"));
    newRunButton.disabled = true;
    saveButton.disabled = false;
    setKeysEnabled(true);
    showFiles();
    fitTerminal();
    const module = await modulePromise;
    term.focus();
    await run.start(module);
  }

  // Keys and pastes go to the run; what a full line input dropped is said.
  function typeKeys(data) {
    if (current === null) {
      return;
    }
    const dropped = current.typeKeys(data);
    if (dropped > 0 && current.live) {
      setStatus(() => PageLanguage.say("droppedWhileRunning", dropped, lineLimit));
    } else if (dropped > 0) {
      addStatus(() => PageLanguage.say("notTaken", dropped));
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
    const run = current;
    const saved = await replay(await modulePromise, run.log);
    if (run.live) {
      term.focus(); // the answers go on where they were typed
    }
    if (saved instanceof ReplayDiffers) {
      addStatus(() => PageLanguage.say("notSaved", saved.produced, saved.target));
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

  const idle = { status: null, fault: null, waiting: false, runs: 0 };
  window.niz = {
    get record() {
      return current === null ? idle : current.record;
    },
    files,
    newRun: () => startRun(),
    divideForTest: (a, b) => current.run.enter(() => current.run.exports.niz_divide(a, b)),
    // The terminal as a test sees it: its size, font, cursor and the rows in view.
    terminal() {
      const buffer = term.buffer.active;
      const visible = [];
      for (let row = 0; row < term.rows; row += 1) {
        visible.push(buffer.getLine(buffer.viewportY + row)?.translateToString(true) ?? "");
      }
      return { cols: term.cols, rows: term.rows, fontSize: term.options.fontSize,
        atLatest: buffer.viewportY >= buffer.baseY, cursorBlink: term.options.cursorBlink, visible };
    },
  };

  newRunButton.addEventListener("click", () => startRun());
  fillReportTable(document.querySelector("#reports tbody"), PageLanguage.english);
  fillReportTable(document.querySelector("#reports-sr tbody"), PageLanguage.serboCroatian);
  PageLanguage.onChange(() => {
    showStatus();
    showFiles();
    if (current !== null && !current.live) {
      showReport(current.report);
    }
  });
  setStatus(() => PageLanguage.say("loading"));
  showFiles();
  startRun();
})();
