# The two commands: `make run` builds and runs the installer, `make test` builds and
# passes every test. Both first install what the machine lacks.
BUILD ?= build
JOBS ?= $(shell nproc)
# Extra options of the suite's CTest run, such as --stop-on-failure or -R 'a|b'.
CTEST_FLAGS ?=
# The desktops the tests that use one share out, each a display and prefix of its own.
DESKTOPS ?= $(shell echo $$(( ($(JOBS) + 1) / 2 )))
# The recipes read the build folder and CTest's options from the environment, as given: no
# blank, quote, '|' or '$' in them is the recipe shell's or make's.
$(foreach setting,BUILD CTEST_FLAGS,$(if $(filter command line environment,$(origin $(setting))),\
  $(eval override $(setting) := $$(value $(setting)))))
export BUILD CTEST_FLAGS
BED = env WINEBED_DESKTOPS=$(DESKTOPS) tools/bed/winebed.sh run "$$BUILD" "$$BUILD/tools/recorder/recorder.exe"
# The project's own compilers and flags, whatever the environment holds.
PROJECT_ENV = buildtools/project-env.sh
# The nested makes of the CMake build would otherwise announce every directory change.
MAKEFLAGS += --no-print-directory

.PHONY: build bootstrap run test test-sanitize pictures release release-check format format-check

# The builds are the presets of CMakePresets.json, in the folders BUILD names.
build: bootstrap
	@case "$$PWD/$$BUILD" in *'"'*) echo "build: CMake cannot configure a tree whose path holds" \
	  "a double quote: give BUILD= a folder without one" >&2; exit 2;; esac
	$(PROJECT_ENV) cmake --preset cross -B "$$BUILD"
	$(PROJECT_ENV) cmake --build "$$BUILD" -j$(JOBS)

bootstrap:
	@buildtools/bootstrap.sh

# The bed is make's own child (exec), so that a SIGTERM to make reaches it and ends the tests.
test: build
	@exec $(BED) tools/bed/suite.sh "$$BUILD" -j$(JOBS)

# The build tools' tests (the packer, its codec, the input check, the fuzzer's stored corpus)
# in the sanitizer build, a tree of its own; any finding fails the run.
test-sanitize: bootstrap
	$(PROJECT_ENV) cmake --preset sanitize -B "$$BUILD/sanitize"
	$(PROJECT_ENV) cmake --build "$$BUILD/sanitize" -j$(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir "$$BUILD/sanitize" --output-on-failure -j$(JOBS)

# The tree's one style: `format` applies it, `format-check` fails where a source departs.
format: bootstrap
	buildtools/format.sh

format-check: bootstrap
	buildtools/format.sh --check

run: build
	tools/bed/run-setup.sh "$$BUILD"

pictures: build
	tools/bed/run-setup.sh "$$BUILD" --pictures docs

# Setup.exe around the product's files given as PROGRAM= GUIDE= LICENSE= README= [BANNER=],
# published in RELEASE_DIR (build-release) once installed under Wine; SIGN_PKCS12= and
# SIGN_PASSWORD_FILE= sign it. `release-check` checks the same inputs and builds nothing.
# The settings reach the script through the environment, as given; it finds the folder make
# was started in (also with -C) from make's process, which it names.
# As given also with a '$' in them: make would expand one as its own variable when it exports
# it, and so would every command-line variable's. Simple variables of their own text are not.
RELEASE_SETTINGS := PROGRAM GUIDE LICENSE README BANNER RELEASE_DIR SIGN_PKCS12 SIGN_PASSWORD_FILE \
  SIGN_TIMESTAMP_URL SIGN_TIMESTAMP_TIMEOUT SIGN_CA_FILE SIGN_TSA_CA_FILE JOBS ALLOW_DIRTY
$(foreach setting,$(sort $(RELEASE_SETTINGS) $(.VARIABLES)),$(if $(or $(filter command line,$(origin $(setting))),\
  $(and $(filter $(setting),$(RELEASE_SETTINGS)),$(filter environment,$(origin $(setting))))),\
  $(eval export override $(setting) := $$(value $(setting)))))
release: bootstrap
	@RELEASE_MAKE_PID=$$PPID exec buildtools/release/release.sh

release-check: bootstrap
	@RELEASE_MAKE_PID=$$PPID exec buildtools/release/release.sh --check-only
