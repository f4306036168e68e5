#!/usr/bin/env python3
"""Mutation testing of the installer: small changes to its sources, each built and scored by the
whole `make test` in a bed of its own, several beds at once; prints the changes no test noticed.
With --tools, the build tools' sources instead (the input check, the seal), each scored by the
tests of what that tool makes.

    tools/mutate/mutate.py [--tools] [--sample N] [--seed S] [--slots N] [--jobs N] [--only TEXT]
                           [--exclude REGEX] [--list]

Each slot is a copy of the tree (its tracked files as they stand) under build/mutate/slot-N/tree,
with its own build tree, Wine prefix and display; the first build of a slot is a whole build.
A mutant that does not compile is stillborn, one whose object files equal the unchanged tree's
is equivalent, and neither counts in the score. The results are kept in build/mutate/results.tsv
and each mutant's output in build/mutate/slot-N/logs/."""

import argparse
import glob
import os
import queue
import random
import signal
import subprocess
import sys
import threading
import time

import catalogue
from slot import Slot

TOP = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
# The installer's own sources and what of the framework and the codec it links.
SOURCES = ["Setup/*.cpp", "Setup/shell/*.cpp", "framework/*.cpp", "szdd/expander/*.cpp"]
# The build tools' sources, each with the tests that score it (a CTest regular expression): the
# input check by the host tools' tests and the release's, which run it; the seal by the host
# tools' tests and every test that reads or starts a sealed installer.
TOOL_SOURCES = {
    "buildtools/inputs/*.cpp": r"^(host\..*|release_.*)$",
    "buildtools/seal/*.cpp": r"^host\.|Package|SelfCheck|self_check|Relocated",
}
MAX_SLOTS = 4
# The unchanged suite takes a few minutes in a bed of a quarter of the machine: a mutant whose
# suite runs this long hangs it, which counts as noticed.
TIMEOUT_SECONDS = 900


def sources(patterns):
    return sorted(path for pattern in patterns for path in glob.glob(pattern, root_dir=TOP))


def tests_of(path, tools):
    """The tests that score a mutant of `path`: all of them (None) for the installer's own."""
    if not tools:
        return None
    return next(tests for pattern, tests in TOOL_SOURCES.items() if path in sources([pattern]))


def read(path):
    with open(os.path.join(TOP, path), encoding="utf-8") as text:
        return text.read()


def select(mutants, args):
    """The mutants asked for: those --only names by number or part of their description, or a sample of --sample that
    takes each operator in turn, or all."""
    if args.only:
        return [m for m in mutants
                if any(text == str(m.number) if text.isdigit() else text in m.key() for text in args.only)]
    if not args.sample or args.sample >= len(mutants):
        return mutants
    by_operator = {}
    for mutant in mutants:
        by_operator.setdefault(mutant.operator, []).append(mutant)
    generator = random.Random(args.seed)
    for group in by_operator.values():
        generator.shuffle(group)
    chosen = []
    while len(chosen) < args.sample:
        for group in by_operator.values():
            if group and len(chosen) < args.sample:
                chosen.append(group.pop())
    return sorted(chosen, key=lambda m: m.number)


def describe(mutant):
    return f"#{mutant.number} {mutant.path}:{mutant.line} {mutant.operator}: {mutant.description}"


def prepare(slot, number, log, tests):
    """Copies the tree in and builds it; the first slot also runs the unchanged suite (the tests
    that score the mutants chosen), which must pass for any result to count."""
    slot.refresh()
    if slot.build(log) != 0 and not slot.stopped:
        raise RuntimeError(f"the unchanged tree does not build in slot {number}: see {log}")
    slot.baseline_objects = slot.objects()
    if number != 1 or slot.stopped:
        return
    started = time.monotonic()
    status, failed = slot.test(log, tests=tests)
    if slot.stopped:
        return
    if status != 0:
        raise RuntimeError(f"the unchanged tree fails {', '.join(failed) or 'make test'}: see {log}")
    print(f"mutate: the unchanged suite passes in {time.monotonic() - started:.0f} s", flush=True)


def run_all(threads, slots):
    """Runs the threads to their end; on Ctrl-C or SIGTERM ends what every slot runs (each in a
    session of its own, out of the terminal's reach) and waits for the threads. False then."""
    for thread in threads:
        thread.start()
    try:
        while any(thread.is_alive() for thread in threads):
            for thread in threads:
                thread.join(timeout=0.5)
        return True
    except KeyboardInterrupt:
        for slot in slots:
            slot.stop()
        for thread in threads:
            thread.join()
        return False


def interrupt(signal_number, frame):
    raise KeyboardInterrupt


def main():
    signal.signal(signal.SIGTERM, interrupt)
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sample", type=int, help="score only this many mutants, taking each operator in turn")
    parser.add_argument("--seed", type=int, default=1, help="the sample's seed (default 1)")
    parser.add_argument("--tools", action="store_true", help="change the build tools' sources, not the installer's")
    parser.add_argument("--slots", type=int, default=MAX_SLOTS, help=f"beds at once (at most {MAX_SLOTS})")
    parser.add_argument("--jobs", type=int, help="build jobs of each bed (default: the processors shared out)")
    parser.add_argument("--only", action="append", help="score the mutants whose number or description holds this")
    parser.add_argument("--exclude", help="a CTest regular expression of tests left out of every run")
    parser.add_argument("--list", action="store_true", help="list the mutants chosen and score none")
    args = parser.parse_args()

    mutants = catalogue.catalogue(sources(TOOL_SOURCES if args.tools else SOURCES), read)
    for number, mutant in enumerate(mutants, 1):
        mutant.number = number
    chosen = select(mutants, args)
    if args.list:
        for mutant in chosen:
            print(describe(mutant))
        print(f"{len(chosen)} of {len(mutants)} mutants")
        return 0

    slots_count = max(1, min(args.slots, MAX_SLOTS, len(chosen)))
    jobs = args.jobs or max(1, (os.cpu_count() or 1) // slots_count)
    work = os.path.join(TOP, "build", "mutate")
    slots = [Slot(TOP, os.path.join(work, f"slot-{n}"), jobs, args.exclude) for n in range(1, slots_count + 1)]
    print(f"mutate: {len(chosen)} of {len(mutants)} mutants, {slots_count} beds of {jobs} jobs each", flush=True)

    pending = queue.Queue()
    for mutant in chosen:
        pending.put(mutant)
    results = []
    errors = []
    lock = threading.Lock()

    chosen_tests = {tests_of(mutant.path, args.tools) for mutant in chosen}
    baseline_tests = None if None in chosen_tests else "|".join(f"({tests})" for tests in sorted(chosen_tests))

    def work_through(number, slot):
        try:
            prepare(slot, number, os.path.join(slot.logs, "baseline.log"), baseline_tests)
        except (RuntimeError, OSError, subprocess.CalledProcessError) as error:
            errors.append(str(error))
            for other in slots:
                other.stop()
            return
        while not slot.stopped:
            try:
                mutant = pending.get_nowait()
            except queue.Empty:
                return
            try:
                outcome, detail = slot.run(mutant, TIMEOUT_SECONDS, tests_of(mutant.path, args.tools))
            except (OSError, UnicodeError) as error:
                outcome, detail = "error", str(error)
            if slot.stopped:
                return
            with lock:
                results.append((mutant, outcome, detail))
                print(f"[{len(results)}/{len(chosen)}] {outcome:10} {describe(mutant)}  ({detail})", flush=True)

    interrupted = not run_all([threading.Thread(target=work_through, args=(n, s)) for n, s in enumerate(slots, 1)],
                              slots)
    if errors:
        for error in errors:
            print(f"mutate: {error}", file=sys.stderr)
        return 2
    if interrupted:
        print("mutate: interrupted; the sources in the slots are as they were", file=sys.stderr)
        return 130

    results.sort(key=lambda r: r[0].number)
    with open(os.path.join(work, "results.tsv"), "w", encoding="utf-8") as table:
        table.write("number\tfile\tline\toperator\tchange\toutcome\tdetail\n")
        for mutant, outcome, detail in results:
            table.write(f"{mutant.number}\t{mutant.path}\t{mutant.line}\t{mutant.operator}\t"
                        f"{mutant.description}\t{outcome}\t{detail}\n")

    counts = {}
    for _, outcome, _ in results:
        counts[outcome] = counts.get(outcome, 0) + 1
    killed, survived = counts.get("killed", 0), counts.get("survived", 0)
    print(f"\nmutate: {killed} killed, {survived} survived, {counts.get('equivalent', 0)} equivalent, "
          f"{counts.get('stillborn', 0)} stillborn")
    if killed + survived:
        print(f"mutate: score {100 * killed / (killed + survived):.0f} % ({killed} of {killed + survived})")
    survivors = [mutant for mutant, outcome, _ in results if outcome == "survived"]
    if survivors:
        print("\nsurvivors:")
        for mutant in survivors:
            print(f"  {describe(mutant)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
