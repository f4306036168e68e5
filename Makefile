# The two commands: `make run` builds and runs the installer, `make test` builds and
# passes every test. Both first install what the machine lacks.
BUILD ?= build
JOBS ?= $(shell nproc)
RELEASE_DIR ?= build-release
BED = tools/bed/winebed.sh run $(BUILD) $(BUILD)/tools/recorder/recorder.exe
# The nested makes of the CMake build would otherwise announce every directory change.
MAKEFLAGS += --no-print-directory

.PHONY: build bootstrap run test pictures release format format-check

build: bootstrap
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j$(JOBS)

bootstrap:
	@buildtools/bootstrap.sh

test: build
	rm -rf $(BUILD)/screenshots && mkdir -p $(BUILD)/screenshots
	@status=0; $(BED) ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS) || status=$$?; \
	  tools/bed/convert-screenshots.sh $(BUILD)/screenshots; exit $$status

# The tree's one style: `format` applies it, `format-check` fails where a source departs.
format: bootstrap
	buildtools/format.sh

format-check: bootstrap
	buildtools/format.sh --check

run: build
	tools/bed/run-setup.sh $(BUILD)

pictures: build
	tools/bed/run-setup.sh $(BUILD) --pictures docs

# Setup.exe around the product's files given as PROGRAM= GUIDE= LICENSE= README= BANNER=,
# in RELEASE_DIR, installed once under Wine before it counts; SIGN_PKCS12= and
# SIGN_PASSWORD_FILE= sign it.
release: bootstrap
	RELEASE_DIR='$(RELEASE_DIR)' JOBS='$(JOBS)' buildtools/release/release.sh
