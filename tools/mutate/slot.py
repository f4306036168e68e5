"""One bed of the mutation runner: a copy of the tree with a build tree and a Wine prefix of its
own, where one mutant at a time is built and scored by `make test`."""

import hashlib
import os
import re
import signal
import subprocess
import time


class Slot:
    def __init__(self, top, folder, jobs, exclude=None):
        self.top = top
        self.exclude = exclude
        self.tree = os.path.join(folder, "tree")
        self.logs = os.path.join(folder, "logs")
        # The sources a mutant was written into: their objects may be the mutant's.
        self.touched = os.path.join(folder, "touched")
        self.jobs = jobs
        self.baseline_objects = None
        self.process = None  # the make running now, if any
        self.stopped = False

    def refresh(self):
        """The tree's tracked files as they stand, copied into a clone of its commit; the build
        tree stays, and files that did not change keep their times, so only what changed is
        built again."""
        os.makedirs(self.logs, exist_ok=True)
        os.makedirs(self.tree, exist_ok=True)
        subprocess.run(["git", "-C", self.tree, "init", "-q"], check=True)
        subprocess.run(["git", "-C", self.tree, "fetch", "-q", self.top, "HEAD"], check=True)
        subprocess.run(["git", "-C", self.tree, "update-ref", "HEAD", "FETCH_HEAD"], check=True)
        subprocess.run(["git", "-C", self.tree, "reset", "-q"], check=True)
        for entry in os.listdir(self.tree):
            if entry not in ("build", ".git"):
                subprocess.run(["rm", "-rf", os.path.join(self.tree, entry)], check=True)
        listing = subprocess.run(["git", "-C", self.top, "ls-files", "-z"], check=True, capture_output=True)
        present = b"\0".join(name for name in listing.stdout.split(b"\0")
                             if name and os.path.exists(os.path.join(self.top.encode(), name)))
        pack = subprocess.Popen(["tar", "--null", "-T", "-", "-cf", "-"], cwd=self.top,
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        unpack = subprocess.Popen(["tar", "-xf", "-"], cwd=self.tree, stdin=pack.stdout)
        pack.stdout.close()
        pack.communicate(present)
        if unpack.wait() != 0 or pack.returncode != 0:
            raise RuntimeError(f"could not copy the tree into {self.tree}")
        # The copy keeps the sources' times, older than a mutant's objects: build those again.
        if os.path.exists(self.touched):
            with open(self.touched, encoding="utf-8") as touched:
                for name in set(touched.read().split()):
                    if os.path.exists(os.path.join(self.tree, name)):
                        os.utime(os.path.join(self.tree, name))
            os.remove(self.touched)

    def _make(self, target, log, timeout=None, extra=()):
        """`make TARGET` in the slot's tree, in a session of its own so that a timeout ends all of
        it; the exit status, or None on a timeout."""
        if self.stopped:
            return None
        with open(log, "ab") as out:
            self.process = subprocess.Popen(
                ["make", "-C", self.tree, target, "BUILD=build", f"JOBS={self.jobs}", *extra], stdout=out,
                stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, start_new_session=True)
            try:
                return self.process.wait(timeout=timeout)
            except subprocess.TimeoutExpired:
                _end_session(self.process)
                return None
            finally:
                self.process = None

    def stop(self):
        """Ends what the slot runs now, and runs nothing more."""
        self.stopped = True
        process = self.process
        if process is not None:
            _end_session(process)

    def build(self, log, timeout=None):
        """The build's exit status, or None when it ran past `timeout`."""
        return self._make("build", log, timeout)

    def test(self, log, timeout=None, tests=None):
        """The suite, or the tests that the regular expression `tests` names, stopped at its first
        failure; (status, failed tests)."""
        flags = "--stop-on-failure" + (f" -R '{tests}'" if tests else "")
        flags += f" -E '{self.exclude}'" if self.exclude else ""
        # make would take a '$' of the expressions as one of its own variables.
        flags = flags.replace("$", "$$")
        status = self._make("test", log, timeout, [f"CTEST_FLAGS={flags}"])
        return status, _failed_tests(log)

    def objects(self):
        """A digest of every object file of the build: equal digests, equal programs."""
        digest = hashlib.sha256()
        build = os.path.join(self.tree, "build")
        for folder, folders, files in os.walk(build):
            # The prefixes and pictures hold no objects, and hold many files; trees that tests
            # build of their own (a release's) are built from whatever the sources were then.
            folders[:] = sorted(f for f in folders if f not in ("wine", "screenshots") and
                                (f == "host" or not os.path.exists(os.path.join(folder, f, "CMakeCache.txt"))))
            for name in sorted(files):
                if name.endswith((".obj", ".o")):
                    with open(os.path.join(folder, name), "rb") as data:
                        digest.update(name.encode() + b"\0" + data.read())
        return digest.hexdigest()

    def run(self, mutant, timeout, tests=None):
        """Builds and scores one mutant by the suite or by `tests`, then puts the file back;
        (outcome, detail)."""
        path = os.path.join(self.tree, mutant.path)
        with open(path, encoding="utf-8") as source:
            original = source.read()
        log = os.path.join(self.logs, f"{mutant.number:04d}.log")
        if os.path.exists(log):
            os.remove(log)
        with open(self.touched, "a", encoding="utf-8") as touched:
            touched.write(mutant.path + "\n")
        try:
            with open(path, "w", encoding="utf-8") as source:
                source.write(mutant.apply(original))
            started = time.monotonic()
            # The build runs what it builds too (the packer checks each payload by expanding
            # it): a mutant of the expander can hang it.
            built = self.build(log, timeout)
            if built is None:
                return "killed", f"the build: timeout after {time.monotonic() - started:.0f} s"
            if built != 0:
                with open(log, encoding="utf-8", errors="replace") as text:
                    compiler = re.search(r"error:", text.read())
                return ("stillborn", "does not compile") if compiler else ("killed", "the build")
            if self.objects() == self.baseline_objects:
                return "equivalent", "the same object files"
            status, failed = self.test(log, timeout, tests)
            seconds = f"{time.monotonic() - started:.0f} s"
            if status is None:
                return "killed", f"timeout after {seconds}"
            if status != 0:
                return "killed", f"{', '.join(failed) or 'make test'} ({seconds})"
            return "survived", seconds
        finally:
            with open(path, "w", encoding="utf-8") as source:
                source.write(original)


def _end_session(process):
    """SIGTERM to everything the command started, as Ctrl-C in a terminal would send, then
    SIGKILL to what is left a while later."""
    for sig, grace in ((signal.SIGTERM, 60), (signal.SIGKILL, 10)):
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            return
        try:
            process.wait(timeout=grace)
            return
        except subprocess.TimeoutExpired:
            pass


def _failed_tests(log):
    with open(log, encoding="utf-8", errors="replace") as text:
        lines = text.read().split("The following tests FAILED:")
    if len(lines) < 2:
        return []
    return re.findall(r"^\s*\d+ - (\S+)", lines[-1], re.MULTILINE)
