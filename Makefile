# The two commands: `make run` builds and runs the installer, `make test` builds and
# passes every test. Both first install what the machine lacks.
BUILD ?= build
JOBS ?= $(shell nproc)
RELEASE_DIR ?= build-release
BED = tests/bed/winebed.sh run $(BUILD) $(BUILD)/tests/recorder/recorder.exe

.PHONY: build bootstrap run test pictures release

build: bootstrap
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j$(JOBS)

bootstrap:
	@buildtools/bootstrap.sh

test: build
	rm -rf $(BUILD)/screenshots && mkdir -p $(BUILD)/screenshots
	$(BED) ctest --test-dir $(BUILD) --output-on-failure
	@tests/bed/convert-screenshots.sh $(BUILD)/screenshots

run: build
	$(BED) tests/bed/run-setup.sh $(BUILD)

pictures: build
	$(BED) tests/bed/run-setup.sh $(BUILD) --pictures docs

# Setup.exe around the product's files given as PROGRAM= GUIDE= LICENSE= README= BANNER=,
# in RELEASE_DIR, installed once under Wine before it counts; SIGN_PKCS12= and
# SIGN_PASSWORD_FILE= sign it.
release: bootstrap
	RELEASE_DIR='$(RELEASE_DIR)' JOBS='$(JOBS)' buildtools/release/release.sh
