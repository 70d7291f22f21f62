// Runs niz.wasm in the page: answers the module's imports, keeps the files
// in memory, and unwinds the module's stack while a read waits for a line
// or while its output waits for the screen to catch up.
"use strict";

// Thrown through the module by its exit import.
class NizExit {
  constructor(status) {
    this.status = status;
  }
}

// The numbers this loader and the module share, stated once on this side
// as platform/page-contract.h states them on the module's; a test compares
// the two.
const PageContract = {
  refusalExists: 1,
  refusalNotFound: 3,
  accessReadWrite: 0,
  accessReadOnly: 1,
  accessWriteOnly: 2,
  standardInput: 0,
  standardOutput: 1,
  standardError: 2,
  waitAreaBytes: 16384,
};
// Refusals of create_new, and the access asked of a new file.
const Refusal = { Exists: PageContract.refusalExists, NotFound: PageContract.refusalNotFound };
const AccessMode = {
  ReadWrite: PageContract.accessReadWrite,
  ReadOnly: PageContract.accessReadOnly,
  WriteOnly: PageContract.accessWriteOnly,
};

// The page's files: name to bytes, kept across runs while the page is open.
class MemoryFiles {
  constructor() {
    this.files = new Map();
  }
  has(name) {
    return this.files.has(name);
  }
  bytes(name) {
    const file = this.files.get(name);
    return file ? file.data.subarray(0, file.length) : null;
  }
  // A new empty file; the caller has made sure the name is free.
  create(name) {
    const file = { data: new Uint8Array(4096), length: 0 };
    this.files.set(name, file);
    return file;
  }
  remove(name) {
    this.files.delete(name);
  }
  names() {
    return [...this.files.keys()];
  }
  // The files as they are now, for a run of their own: a run writes only
  // the files it creates, so the bytes are shared, not copied.
  snapshot() {
    const copy = new MemoryFiles();
    for (const [name, file] of this.files) {
      copy.files.set(name, { data: file.data.subarray(0, file.length), length: file.length });
    }
    return copy;
  }
}

// Typed lines waiting for the program, as a terminal's line input keeps
// them: each ends in a line feed, or is cut short by the end-of-input key.
class TypedLines {
  constructor() {
    this.lines = []; // Uint8Array each; an empty one is end of input
    this.partial = false; // the first line is what a read left of it
  }
  push(bytes) {
    this.lines.push(bytes);
  }
  get ready() {
    return this.lines.length > 0;
  }
  // Takes at most `capacity` bytes of the first line.
  take(capacity) {
    const line = this.lines[0];
    if (line.length <= capacity) {
      this.lines.shift();
      this.partial = false;
      return line;
    }
    this.lines[0] = line.subarray(capacity);
    this.partial = true;
    return line.subarray(0, capacity);
  }
  dropPartial() {
    if (this.partial) {
      this.lines.shift();
      this.partial = false;
    }
  }
  clear() {
    this.lines = [];
    this.partial = false;
  }
}

// Where the divide traps of WebAssembly stand for the processor's divide
// fault, as the module's messages name them.
const divideTraps = /divide by zero|remainder by zero|divide result unrepresentable/;

// One run of the program. `io` gets output(bytes, handle) (bytes it copies
// what it keeps of), holdOutput()
// (true: the run pauses after this output until resume()), paused(),
// waiting(), fileCreated(name), ended(status, fault).
class NizRun {
  constructor(module, files, input, io) {
    this.module = module;
    this.files = files;
    this.input = input;
    this.io = io;
    this.handles = new Map(); // handle to {file, mode}
    this.nextHandle = PageContract.standardError + 1;
    this.state = "running"; // running, unwinding, waiting, paused, rewinding, ended
    this.unwoundIn = null; // the import that unwound: "read" or "write"
    this.exports = null;
  }

  async start() {
    const imports = { niz: this.nizImports(), wasi_snapshot_preview1: this.wasiImports() };
    const instance = await WebAssembly.instantiate(this.module, imports);
    this.exports = instance.exports;
    this.waitArea = this.exports.niz_wait_area();
    this.enter(() => this.exports._start());
  }

  // Typed input arrived: a waiting read takes it.
  inputReady() {
    if (this.state !== "waiting" || !this.input.ready) {
      return;
    }
    this.state = "rewinding";
    this.exports.asyncify_start_rewind(this.waitArea);
    this.enter(() => this.exports._start());
  }

  // The screen has caught up with a paused run's output.
  resume() {
    if (this.state !== "paused") {
      return;
    }
    this.state = "rewinding";
    this.exports.asyncify_start_rewind(this.waitArea);
    this.enter(() => this.exports._start());
  }

  // Ctrl-C: the run ends as a terminal's interrupt ends a program, with
  // the status a shell gives it (128 + SIGINT).
  interrupt() {
    if (this.state === "waiting" || this.state === "paused") {
      this.end(130, null);
    }
  }

  // Calls into the module until it waits for input or ends.
  enter(call) {
    try {
      call();
      if (this.state === "unwinding") {
        this.exports.asyncify_stop_unwind();
        if (this.unwoundIn === "write") {
          this.state = "paused";
          this.io.paused();
        } else {
          this.state = "waiting";
          this.io.waiting();
        }
        return;
      }
      this.end(0, null); // the program returned from main
    } catch (caught) {
      this.caught(caught);
    }
  }

  caught(caught) {
    if (caught instanceof NizExit) {
      this.end(caught.status, null);
      return;
    }
    if (caught instanceof WebAssembly.RuntimeError && divideTraps.test(caught.message)) {
      // The report and the exit of the integer-divide condition.
      try {
        this.exports.niz_integer_divide_trapped();
      } catch (again) {
        if (again instanceof NizExit) {
          this.end(again.status, null);
          return;
        }
        caught = again;
      }
    }
    this.end(null, String(caught && caught.message ? caught.message : caught));
  }

  end(status, fault) {
    this.state = "ended";
    for (const handle of this.handles.keys()) {
      this.handles.delete(handle);
    }
    this.io.ended(status, fault);
  }

  memory() {
    return new Uint8Array(this.exports.memory.buffer);
  }

  text(address, length) {
    return new TextDecoder("latin1").decode(this.memory().subarray(address, address + length));
  }

  nizImports() {
    return {
      read_input: (into, capacity) => this.readInput(into, capacity),
      write: (handle, bytes, count) => {
        if (this.rewound()) {
          return count; // taken before the pause
        }
        if (handle !== PageContract.standardOutput && handle !== PageContract.standardError) {
          return -1;
        }
        // A view of the module's memory, good until the module runs again.
        this.io.output(this.memory().subarray(bytes, bytes + count), handle);
        if (this.io.holdOutput()) {
          this.unwind("write");
        }
        return count;
      },
      is_terminal: (handle) =>
        handle >= PageContract.standardInput && handle <= PageContract.standardError ? 1 : 0,
      create_new: (name, length, mode) => this.createNew(this.text(name, length), mode),
      read_at: (handle, offset, into, count) => this.readAt(handle, Number(offset), into, count),
      write_at: (handle, offset, bytes, count) => this.writeAt(handle, Number(offset), bytes, count),
      close: (handle) => {
        this.handles.delete(handle);
      },
      remove: (name, length) => this.files.remove(this.text(name, length)),
      exit: (status, dropLine) => {
        if (dropLine) {
          this.input.dropPartial();
        }
        throw new NizExit(status);
      },
    };
  }

  // The C library's own exit, stream flushing and command line reach
  // these; the program writes nothing through them, and in the page it is
  // started with no arguments, as "niz".
  wasiImports() {
    const noSystem = 52; // ENOSYS
    const name = new TextEncoder().encode("niz\0");
    return {
      args_sizes_get: (count, size) => {
        const view = new DataView(this.exports.memory.buffer);
        view.setUint32(count, 1, true);
        view.setUint32(size, name.length, true);
        return 0;
      },
      args_get: (argv, buffer) => {
        new DataView(this.exports.memory.buffer).setUint32(argv, buffer, true);
        this.memory().set(name, buffer);
        return 0;
      },
      proc_exit: (status) => {
        throw new NizExit(status);
      },
      fd_write: () => noSystem,
      fd_close: () => noSystem,
      fd_seek: () => noSystem,
    };
  }

  // True in the import that unwound, entered again by the rewind: the
  // module goes on from there.
  rewound() {
    if (this.state !== "rewinding") {
      return false;
    }
    this.exports.asyncify_stop_rewind();
    this.state = "running";
    return true;
  }

  // Unwinds the module's stack into the wait area; the import `where` is
  // entered again when the run goes on.
  unwind(where) {
    const words = new Uint32Array(this.exports.memory.buffer, this.waitArea, 2);
    words[0] = this.waitArea + 8;
    words[1] = this.waitArea + PageContract.waitAreaBytes;
    this.exports.asyncify_start_unwind(this.waitArea);
    this.state = "unwinding";
    this.unwoundIn = where;
  }

  readInput(into, capacity) {
    this.rewound();
    if (!this.input.ready) {
      this.unwind("read");
      return 0;
    }
    const line = this.input.take(capacity);
    this.memory().set(line, into);
    return line.length;
  }

  createNew(name, mode) {
    if (name.length === 0 || name.includes("/") || name.includes("\0")) {
      return -Refusal.NotFound;
    }
    if (this.files.has(name)) {
      return -Refusal.Exists;
    }
    const file = this.files.create(name);
    const handle = this.nextHandle++;
    this.handles.set(handle, { file, mode });
    this.io.fileCreated(name);
    return handle;
  }

  readAt(handle, offset, into, count) {
    const open = this.handles.get(handle);
    if (!open || open.mode === AccessMode.WriteOnly) {
      return -1;
    }
    const file = open.file;
    const end = Math.min(file.length, offset + count);
    if (end <= offset) {
      return 0;
    }
    this.memory().set(file.data.subarray(offset, end), into);
    return end - offset;
  }

  writeAt(handle, offset, bytes, count) {
    const open = this.handles.get(handle);
    if (!open || open.mode === AccessMode.ReadOnly) {
      return -1;
    }
    const file = open.file;
    const end = offset + count;
    if (end > file.data.length) {
      const grown = new Uint8Array(Math.max(end, file.data.length * 2));
      grown.set(file.data.subarray(0, file.length));
      file.data = grown;
    }
    // A gap before the offset reads as zeros, as on a disk.
    file.data.set(this.memory().subarray(bytes, bytes + count), offset);
    file.length = Math.max(file.length, end);
    return count;
  }
}
