# Commands of the project; see README.md.
SHELL := /bin/bash
CMAKE ?= $(shell test -x /usr/bin/cmake && echo /usr/bin/cmake || command -v cmake)
JOBS ?= $(shell nproc)
BUILD ?= build
VENV := .venv

.PHONY: setup build test test-cpp bench sanitize clean

setup:
	@scripts/setup.sh

$(BUILD)/CMakeCache.txt:
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAVIK_BUILD_TESTS=ON

build: setup $(BUILD)/CMakeCache.txt
	$(CMAKE) --build $(BUILD) -j $(JOBS)

test-cpp: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test: test-cpp

bench: setup
	$(CMAKE) -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DDRAVIK_BUILD_TESTS=OFF -DDRAVIK_BUILD_BENCH=ON
	$(CMAKE) --build build-bench -j $(JOBS)
	scripts/run-bench.sh build-bench

sanitize: setup
	$(CMAKE) -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer" \
	  -DCMAKE_C_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer"
	$(CMAKE) --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)
	$(CMAKE) -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_C_FLAGS="-fsanitize=thread"
	$(CMAKE) --build build-tsan -j $(JOBS)
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf build build-bench build-asan build-tsan
