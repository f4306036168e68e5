# The two commands: `make run` builds and runs the installer, `make test` builds and
# passes every test. Both first install what the machine lacks.
BUILD ?= build
JOBS ?= $(shell nproc)
BED = tests/bed/winebed.sh run $(BUILD) $(BUILD)/tests/recorder/recorder.exe

.PHONY: build bootstrap run test pictures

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
