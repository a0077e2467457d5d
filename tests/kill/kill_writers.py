#!/usr/bin/env python3
"""Kill test of Natalium's writers.

Every writer is killed with SIGKILL at random moments while it runs, the way a crash, a power
cut or a shutdown ends it. After each kill its files must be whole (not torn) and must not hold
values of two different writes (not mixed). Temporary files may stay behind only until the next
start of the program and the writer's next run: after those, none may be left in the program's
own folders, in the export target's folder or in the backup folders.

The writers with a command line are driven through the real program (the data file save of
--import, --export-ics, --year-calendar); the others through natalium_kill_driver, which calls
the same core functions as the windows (the settings dialog's OK, the word-order dialog's OK,
the restore of Natalium.log, the autostart entry, Temp/Tmp.rtf, a backup).

The calendar file the settings keep is checked on its own (calendar-file): --import is killed
while it saves the list and writes the calendar, and after each kill the next start must leave the
calendar in step with the list on disk.

Each writer runs twice: as the system is, and on a system refusing O_TMPFILE, as vfat, exFAT
and NFS do (through a seccomp filter of the driver), where every write has a temporary name.

Two imports started together from different runtime folders (a cron job without the desktop
session's XDG_RUNTIME_DIR beside the session itself), one of them killed now and then, must
also lose no one: every import that ended with status 0 has all its people in the list, and
the list holds each import's people wholly or not at all.

Runs inside tests/isolated-run (fresh XDG folders). The delays come from --seed, so a run can be
repeated; the moment a delay hits inside a process still varies a little with the machine.
"""
import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time

DRIVER_WRITERS = ["settings", "word-order", "log", "autostart", "tmp-rtf", "backup"]
PROGRAM_WRITERS = ["data-save", "export-ics", "year-calendar"]
BACKUP_DAY = "2026-06-15"  # the driver's fixed day
CALENDAR_WRITERS = ["calendar-file"]  # the calendar file the settings keep (kill_calendar_file)


class Folders:
    def __init__(self, work):
        self.work = work
        self.data = os.path.join(os.environ["XDG_DATA_HOME"], "Natalium")
        self.config = os.path.join(os.environ["XDG_CONFIG_HOME"], "Natalium")
        self.autostart = os.path.join(os.environ["XDG_CONFIG_HOME"], "autostart")
        self.exports = os.path.join(work, "exports")
        self.backup = os.path.join(work, "backup", "Natalium")

    def own(self):
        return [self.data, os.path.join(self.data, "Temp"), self.config, self.autostart]

    def all(self):
        return self.own() + [self.exports, self.backup, os.path.join(self.backup, BACKUP_DAY)]

    def reset(self):
        for folder in [self.work, self.data, self.config, self.autostart]:
            shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(self.exports)
        os.makedirs(self.data)


def leftovers(folders):
    """Hidden entries: nothing the program keeps in these folders starts with a dot."""
    found = []
    for folder in folders:
        if os.path.isdir(folder):
            found += [os.path.join(folder, n) for n in os.listdir(folder) if n.startswith(".")]
    return found


def write_atomically(path, content):
    temporary = path + "~harness"
    with open(temporary, "wb") as out:
        out.write(content)
    os.replace(temporary, path)


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def base_list(count):
    lines = []
    for i in range(count):
        lines.append("%02d-%02d-%04d Person %05d" % (1 + i % 28, 1 + i % 12, 1940 + i % 80, i))
    return ("\r\n".join(lines) + "\r\n").encode()


def without_stamp(ics):
    return None if ics is None else re.sub(rb"DTSTAMP:[0-9TZ]+\r\n", b"", ics)


class ProgramWriter:
    """A writer of the real program: the command and how to tell its output's states apart."""

    def __init__(self, name, natalium, folders):
        self.name = name
        self.natalium = natalium
        self.f = folders
        self.datafile = os.path.join(folders.data, "Natalium.dat")
        self.addfile = os.path.join(folders.work, "add.birthdays")
        self.target = {
            "data-save": self.datafile,
            "export-ics": os.path.join(folders.exports, "birthdays.ics"),
            "year-calendar": os.path.join(folders.exports, "year.rtf"),
        }[name]

    def command(self):
        if self.name == "data-save":
            return [self.natalium, "--import", self.addfile]
        option = "--export-ics" if self.name == "export-ics" else "--year-calendar"
        return [self.natalium, option, self.target]

    def normal(self, content):
        return without_stamp(content) if self.name == "export-ics" else content

    def prepare(self, run):
        # Lists large enough that the kills land inside the writes now and then, small enough
        # for a quick run (the year calendar takes longest).
        self.base = base_list({"data-save": 20000, "export-ics": 4000, "year-calendar": 400}[self.name])
        write_atomically(self.datafile, self.base)
        with open(self.addfile, "w") as out:
            out.write("Killed Once=01/02/1990\n")
        if self.name == "data-save":
            run(self.command())
            self.states = {self.base, read(self.datafile)}
        else:
            self.old = b"an older export\n"
            write_atomically(self.target, self.old)
            run(self.command())
            self.states = {self.old, self.normal(read(self.target))}
        if len(self.states) != 2:
            sys.exit("FAIL: %s: its clean run wrote nothing new" % self.name)

    def before_run(self):
        if self.name == "data-save":  # each run has a birthday to add, so each run saves
            write_atomically(self.datafile, self.base)

    def check(self):
        return (0 if self.normal(read(self.target)) in self.states else 1), 0


class DriverWriter:
    def __init__(self, name, driver, folders, no_tmpfile):
        self.name = name
        self.prefix = [driver] + (["--no-tmpfile"] if no_tmpfile else [])
        self.work = folders.work

    def command(self):
        return self.prefix + ["write", self.name, self.work]

    def once(self):
        return self.command() + ["--once"]

    def prepare(self, run):
        run(self.prefix + ["prepare", self.name, self.work])

    def before_run(self):
        pass

    def check(self):
        out = subprocess.run(self.prefix + ["check", self.name, self.work], check=True,
                             capture_output=True, text=True).stdout.split()
        return int(out[1]), int(out[3])


class TwoImports:
    """Two imports at once, each with a runtime folder of its own: only the list's lock in the
    data folder keeps them apart."""

    BASE, FIRST, SECOND = 100, 2000, 1500

    def __init__(self, natalium, folders, wrap):
        self.f = folders
        self.datafile = os.path.join(folders.data, "Natalium.dat")
        self.base = base_list(self.BASE)
        self.sets = []
        self.commands = []
        for tag, count in (("Alpha", self.FIRST), ("Gamma", self.SECOND)):
            names = ["%s %05d" % (tag, i) for i in range(count)]
            source = os.path.join(folders.work, tag + ".birthdays")
            with open(source, "w") as out:
                for i, name in enumerate(names):
                    out.write("%s=%02d/%02d/%04d\n" % (name, 1 + i % 28, 1 + i % 12, 1950 + i % 60))
            runtime = os.path.join(folders.work, "runtime-" + tag)
            os.makedirs(runtime, mode=0o700)
            self.sets.append(set(names))
            self.commands.append((wrap + [natalium, "--import", source],
                                  dict(os.environ, XDG_RUNTIME_DIR=runtime)))

    def start(self):
        write_atomically(self.datafile, self.base)
        return [subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL) for command, env in self.commands]

    def check(self, statuses):
        """(torn, mixed, lost): lost counts the imports that said they saved but whose people
        are not all in the list."""
        content = read(self.datafile) or b""
        lines = content.split(b"\r\n")
        if lines[-1] != b"" or any(not re.fullmatch(rb"\d\d-\d\d-\d{4} .+", l) for l in lines[:-1]):
            return 1, 0, 0
        names = {l[11:].decode().rstrip() for l in lines[:-1]}
        base = {l[11:].decode().rstrip() for l in self.base.split(b"\r\n")[:-1]}
        imported = names - base
        whole = [people <= imported for people in self.sets]
        mixed = 0 if base <= names and imported == set().union(
            *[people for people, kept in zip(self.sets, whole) if kept]) else 1
        lost = sum(1 for status, kept in zip(statuses, whole) if status == 0 and not kept)
        return 0, mixed, lost


def run_two_imports(args, rng, folders, mode, wrap, run):
    folders.reset()
    pair = TwoImports(args.natalium, folders, wrap)
    started = time.monotonic()
    for process in pair.start():
        process.wait()
    span = (time.monotonic() - started) * 1.1
    torn = mixed = lost = inside = 0
    # Twice the kills of a single writer: a third of the pairs run undisturbed, as the race
    # between two whole imports is the one a user meets.
    rounds = 2 * args.kills
    for round in range(rounds):
        processes = pair.start()
        victim = round % 3 - 1  # -1: none, else the import killed
        if victim >= 0:
            time.sleep(rng.uniform(0, span))
            if processes[victim].poll() is None:
                inside += 1
                processes[victim].send_signal(signal.SIGKILL)
        statuses = [process.wait(timeout=120) for process in processes]
        t, m, l = pair.check(statuses)
        torn += t
        mixed += m
        lost += l
    run([args.natalium, "--reminders"])
    left_after = leftovers(folders.own())
    print("%-14s %-10s %5d %6d %5d %6d %9s %11d  %d lost" % ("two-imports", mode, rounds, inside,
                                                             torn, mixed, "-", len(left_after),
                                                             lost))
    if torn or mixed or lost or left_after:
        return ["two-imports (%s): %d torn, %d mixed, %d lost, left: %s" %
                (mode, torn, mixed, lost, " ".join(left_after))]
    return []


def calendar_names(ics):
    """The sorted summaries of a calendar's events."""
    return sorted(re.findall(rb"\r\nSUMMARY:([^\r]*)\r\n", ics or b""))


def list_names(data):
    """The sorted names of a data file's entries ("dd-mm-yyyy Name", the name padded with
    blanks)."""
    return sorted(line[11:].strip(b" ") for line in (data or b"").split(b"\r\n")
                  if len(line) > 11)


def calendar_torn(ics):
    return (ics is None or not ics.startswith(b"BEGIN:VCALENDAR\r\n")
            or not ics.endswith(b"END:VCALENDAR\r\n")
            or ics.count(b"BEGIN:VEVENT") != ics.count(b"END:VEVENT"))


def kill_calendar_file(args, rng, folders, mode, run, wrap):
    """The calendar file the settings keep, written after each save of the list: --import is
    killed anywhere in its run (before the list's save, between it and the calendar's write, inside
    either). Each run adds a person of its own, so a calendar that missed a save shows. The
    calendar is never torn and always holds the people of one list that was saved, and after the
    next start (the text mode's, which reads only the coming reminders) it holds the people of the
    list on disk, with no temporary file left beside it. Returns the failures."""
    calendars = os.path.join(folders.work, "calendar")
    calendar = os.path.join(calendars, "birthdays.ics")
    datafile = os.path.join(folders.data, "Natalium.dat")
    addfile = os.path.join(folders.work, "add.birthdays")
    os.makedirs(calendars)
    os.makedirs(folders.config, exist_ok=True)
    write_atomically(os.path.join(folders.config, "Natalium.conf"),
                     ("[Options]\nCalendarFile=%s\n" % calendar).encode())
    base = base_list(4000)
    command = wrap + [args.natalium, "--import", addfile]

    def import_run(number):
        """The list as it was, and a person of this run's own to import."""
        write_atomically(datafile, base)
        write_atomically(addfile, ("Killed %d=01/02/1990\n" % number).encode())

    # Every calendar a run may leave: the base list's people, with the person of one run or none.
    states = [list_names(base)] + [sorted(list_names(base) + [b"Killed %d" % n])
                                   for n in range(args.kills + 1)]
    import_run(0)
    started = time.monotonic()
    run(command)
    span = (time.monotonic() - started) * 1.1
    if calendar_names(read(calendar)) != states[1]:
        return ["calendar-file (%s): its clean run wrote no calendar of the new list" % mode]

    torn = mixed = stale = inside = 0
    left_now = set()
    left_after = set()
    for number in range(1, args.kills + 1):
        import_run(number)
        delay = rng.uniform(0, span)
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(delay)
        if process.poll() is None:
            inside += 1
            process.send_signal(signal.SIGKILL)
        process.wait()
        ics = read(calendar)
        if calendar_torn(ics):
            torn += 1
        elif calendar_names(ics) not in states:
            mixed += 1
        left_now.update(leftovers([calendars]))
        run(wrap + [args.natalium, "--reminders"])
        if calendar_names(read(calendar)) != list_names(read(datafile)):
            stale += 1
        left_after.update(leftovers([calendars]))
    print("%-14s %-10s %5d %6d %5d %6d %9d %11d   %d stale after the next start" %
          ("calendar-file", mode, args.kills, inside, torn, mixed, len(left_now), len(left_after),
           stale))
    if torn or mixed or stale or left_after:
        return ["calendar-file (%s): %d torn, %d mixed, %d stale after the next start, left: %s" %
                (mode, torn, mixed, stale, " ".join(sorted(left_after)))]
    return []


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--natalium", required=True, help="the natalium program")
    parser.add_argument("--driver", required=True, help="natalium_kill_driver")
    parser.add_argument("--kills", type=int, default=10, help="kills per writer and mode")
    parser.add_argument("--seed", type=int, default=1, help="seed of the kill delays")
    parser.add_argument("--writers",
                        default=",".join(PROGRAM_WRITERS + DRIVER_WRITERS + CALENDAR_WRITERS +
                                         ["two-imports"]))
    parser.add_argument("--modes", default="tmpfile,no-tmpfile",
                        help="tmpfile (the system as it is), no-tmpfile (O_TMPFILE refused)")
    args = parser.parse_args()

    args.natalium = os.path.abspath(args.natalium)
    args.driver = os.path.abspath(args.driver)
    rng = random.Random(args.seed)
    scratch = os.environ.get("NATALIUM_TEST_SCRATCH")
    if not scratch or "XDG_DATA_HOME" not in os.environ:
        sys.exit("run this inside tests/isolated-run")
    os.environ.pop("DISPLAY", None)
    os.environ.pop("WAYLAND_DISPLAY", None)
    folders = Folders(os.path.join(scratch, "work"))

    probe = subprocess.run([args.driver, "no-tmpfile", "/bin/true"])
    modes = args.modes.split(",")
    if "no-tmpfile" in modes and probe.returncode != 0:
        print("note: O_TMPFILE cannot be refused here; only the system as it is is tested")
        modes.remove("no-tmpfile")

    failures = []
    print("%-14s %-10s %5s %6s %5s %6s %9s %11s" % ("writer", "mode", "kills", "inside", "torn",
                                                    "mixed", "left now", "left after"))
    for mode in modes:
        no_tmpfile = mode == "no-tmpfile"
        wrap = [args.driver, "no-tmpfile"] if no_tmpfile else []

        def run(command):
            if command[0] == args.natalium:
                command = wrap + command
            subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           timeout=60)

        for name in args.writers.split(","):
            if name == "two-imports":
                failures += run_two_imports(args, rng, folders, mode, wrap, run)
                continue
            folders.reset()
            if name in CALENDAR_WRITERS:
                failures += kill_calendar_file(args, rng, folders, mode, run, wrap)
                continue
            if name in PROGRAM_WRITERS:
                writer = ProgramWriter(name, args.natalium, folders)
            else:
                writer = DriverWriter(name, args.driver, folders, no_tmpfile)
            writer.prepare(run)
            command = writer.command()
            if command[0] == args.natalium:
                command = wrap + command

            # How long one run takes: the kills fall anywhere in it (a looping driver is given
            # three of its writes).
            started = time.monotonic()
            run(writer.once() if isinstance(writer, DriverWriter) else command)
            span = (time.monotonic() - started) * (3.0 if isinstance(writer, DriverWriter) else 1.1)

            torn = mixed = inside = 0
            left_now = set()
            for _ in range(args.kills):
                writer.before_run()
                delay = rng.uniform(0, span)
                process = subprocess.Popen(command, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
                time.sleep(delay)
                if process.poll() is None:
                    inside += 1
                    process.send_signal(signal.SIGKILL)
                process.wait()
                t, m = writer.check()
                torn += t
                mixed += m
                left_now.update(leftovers(folders.all()))

            # The next start clears the program's own folders; the writer's next run its own
            # temporary files wherever it writes.
            run([args.natalium, "--reminders"])
            run(writer.once() if isinstance(writer, DriverWriter) else command)
            left_after = leftovers(folders.all())
            print("%-14s %-10s %5d %6d %5d %6d %9d %11d" % (name, mode, args.kills, inside, torn,
                                                            mixed, len(left_now), len(left_after)))
            if torn or mixed or left_after:
                failures.append("%s (%s): %d torn, %d mixed, left: %s" %
                                (name, mode, torn, mixed, " ".join(left_after)))
    if failures:
        print("FAIL:\n  " + "\n  ".join(failures))
        return 1
    print("all writers: 0 torn, 0 mixed, 0 left, 0 lost people")
    return 0


if __name__ == "__main__":
    sys.exit(main())
