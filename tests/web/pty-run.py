#!/usr/bin/env python3
"""Runs the Linux program on a pseudo-terminal the way the web page runs it.

Usage: pty-run.py PROGRAM FOLDER RUNS_JSON

RUNS_JSON is a list of runs in FOLDER, one after another; a run is a list of
typed chunks (each ends with Enter "\\r", Ctrl-D "\\x04" or Ctrl-C "\\x03";
"\\x7f" is Backspace), or the string "remove", which removes "nizovi"
between runs. Each chunk is typed only when the program waits in a read of
its standard input, and after all it wrote so far was taken.

Prints a JSON list, one entry a run: the terminal's bytes (latin-1), the exit
status (128 + the signal for a program a signal ended, as a shell shows
it), "nizovi" afterwards (latin-1, or null), the milliseconds to the first
wait for input and from the last chunk typed to the exit.

The terminal keeps canonical input and passes the program's bytes unchanged
(no output processing, so its CR LF arrives as written). Echo is off; this
script echoes what it types as the page's terminal does: a typed character
as itself, a control character as ^ and its letter (Ctrl-Z as ^Z), Ctrl-V
as ^ BS, Backspace over a character as BS blank BS once for each column it
took, Enter as CR LF, Ctrl-D as nothing, Ctrl-C as ^C.

Ctrl-Z ("\\x1a") is the end-of-input character, as the page types it: the
terminal gets it behind its literal-next key, Ctrl-V, unless the chunk
types Ctrl-V before it already.
"""
import fcntl
import json
import os
import platform
import select
import sys
import termios
import time

READ_SYSCALL = {"x86_64": 0, "aarch64": 63}[platform.machine()]


def waiting_for_input(pid):
    """True when the process is blocked in a read of descriptor 0."""
    try:
        with open(f"/proc/{pid}/syscall") as f:
            fields = f.read().split()
    except OSError:
        return False
    return len(fields) > 1 and fields[0] == str(READ_SYSCALL) and int(fields[1], 16) == 0


def reads_done(pid):
    """Read calls the process has finished."""
    try:
        with open(f"/proc/{pid}/io") as f:
            for line in f:
                if line.startswith("syscr:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return -1


def echo_of(chunk, line):
    """The echo of typing `chunk` onto the partly typed `line` (a list of
    the typed characters' widths on the screen)."""
    shown = b""
    literal = False
    for byte in chunk.encode("latin-1"):
        if literal or byte not in (0x0D, 0x7F, 0x04, 0x03, 0x16):
            literal = False
            if byte < 0x20 and byte != 0x09:
                shown += b"^" + bytes([byte + 0x40])
                line.append(2)
            else:
                shown += bytes([byte])
                line.append(1)
        elif byte == 0x0D:
            shown += b"\r\n"
            line.clear()
        elif byte == 0x7F:
            if line:
                shown += b"\b \b" * line.pop()
        elif byte == 0x04:
            line.clear()
        elif byte == 0x03:
            line.clear()
            shown += b"^C"
        else:
            literal = True
            shown += b"^\b"
    return shown


def typed_at_terminal(chunk):
    """The bytes that type `chunk` at the terminal: Ctrl-Z behind Ctrl-V."""
    typed = b""
    literal = False
    for byte in chunk.encode("latin-1"):
        if byte == 0x1A and not literal:
            typed += b"\x16"
        typed += bytes([byte])
        literal = byte == 0x16 and not literal
    return typed


def drain(master, into):
    while True:
        ready, _, _ = select.select([master], [], [], 0)
        if not ready:
            return
        try:
            got = os.read(master, 65536)
        except OSError:
            return
        if not got:
            return
        into.extend(got)


def run_once(program, folder, chunks):
    master, slave = os.openpty()
    pid = os.fork()
    if pid == 0:
        os.close(master)
        os.setsid()
        fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
        for handle in (0, 1, 2):
            os.dup2(slave, handle)
        os.close(slave)
        os.chdir(folder)
        attrs = termios.tcgetattr(0)
        attrs[1] &= ~termios.OPOST
        attrs[3] &= ~(termios.ECHO | termios.ECHOE | termios.ECHOK | termios.ECHONL)
        termios.tcsetattr(0, termios.TCSANOW, attrs)
        os.execv(program, [program])
    started = time.monotonic()
    transcript = bytearray()
    pending = list(chunks)
    line = []
    first_wait = None
    last_typed = started
    status = None
    reads_at_typing = -1
    deadline = started + 60
    while status is None and time.monotonic() < deadline:
        select.select([master], [], [], 0.002)
        drain(master, transcript)
        done, raw = os.waitpid(pid, os.WNOHANG)
        if done:
            # A signal's end as a shell reports it: 128 + the signal.
            status = os.waitstatus_to_exitcode(raw)
            status = 128 - status if status < 0 else status
            break
        # subtle: a typed line reaches the terminal's input queue a moment
        # after it is written, and a process woken by it shows its read until
        # it runs: only a count of reads past the one typed at tells that the
        # line was taken.
        if reads_done(pid) > reads_at_typing and waiting_for_input(pid):
            drain(master, transcript)
            if first_wait is None:
                first_wait = time.monotonic() - started
            if not pending:
                break  # waits for more than the run types: a fault of the table
            chunk = pending.pop(0)
            reads_at_typing = reads_done(pid)
            os.write(master, typed_at_terminal(chunk))
            transcript.extend(echo_of(chunk, line))
            last_typed = time.monotonic()
    ended = time.monotonic()
    drain(master, transcript)
    if status is None:
        os.kill(pid, 9)
        os.waitpid(pid, 0)
    os.close(master)
    os.close(slave)
    return {
        "transcript": transcript.decode("latin-1"),
        "status": status,
        "firstPromptMs": None if first_wait is None else first_wait * 1000,
        "lastAnswerToExitMs": (ended - last_typed) * 1000,
    }


def main():
    program, folder, runs = sys.argv[1], sys.argv[2], json.loads(sys.argv[3])
    results = []
    records = os.path.join(folder, "nizovi")
    for run in runs:
        if run == "remove":
            if os.path.exists(records):
                os.remove(records)
            continue
        result = run_once(program, folder, run)
        if os.path.exists(records):
            with open(records, "rb") as f:
                result["nizovi"] = f.read().decode("latin-1")
        else:
            result["nizovi"] = None
        results.append(result)
    json.dump(results, sys.stdout)


if __name__ == "__main__":
    main()
