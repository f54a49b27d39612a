# The front door: each target installs what is missing, configures and builds as needed.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test bench soak font-sheet preview proof deps build clean

run: build
	$(BUILD)/vornalis

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/vornalis_bench

soak: build
	$(BUILD)/tests/vornalis_soak 1000000

font-sheet: build
	cmake --build $(BUILD) --target font-sheet

preview: build
	cmake --build $(BUILD) --target pictures-preview

proof: build
	cmake --build $(BUILD) --target proof

deps:
	tools/install-deps

build: deps
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)

clean:
	rm -rf $(BUILD)
