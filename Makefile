# Commands of the project; see README.md.
SHELL := /bin/bash
CMAKE ?= $(shell test -x /usr/bin/cmake && echo /usr/bin/cmake || command -v cmake)
JOBS ?= $(shell nproc)
BUILD ?= build
VENV := .venv

.PHONY: setup build test test-cpp test-python module demo bench sanitize check-debian13 format lint clean
PY := $(VENV)/bin/python
# The module is reinstalled only when a source of it changed; scikit-build-core keeps its
# build directory (build-py/) so a reinstall recompiles only what changed.
MODULE_STAMP := $(VENV)/.module-installed
MODULE_SOURCES := $(shell find CMakeLists.txt pyproject.toml bindings interface idl ddscxx include src 2>/dev/null)

setup:
	@scripts/setup.sh

$(BUILD)/CMakeCache.txt:
	$(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAVIK_BUILD_TESTS=ON

build: setup $(BUILD)/CMakeCache.txt
	$(CMAKE) --build $(BUILD) -j $(JOBS)

test-cpp: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

$(MODULE_STAMP): $(MODULE_SOURCES) | setup
	CMAKE_EXECUTABLE=$(CMAKE) $(PY) -m pip install -q --no-build-isolation --no-deps .
	touch $@

module: $(MODULE_STAMP)

# pytest's own exit status is kept: no tests collected (5) fails the target too.
test-python: module
	scripts/netns-exec $(PY) -m pytest -q tests/python

test: test-cpp test-python

# A simulated robot and a PD controller, two processes talking over DDS on lo.
demo: module
	scripts/netns-exec $(PY) examples/run_demo.py

bench: setup module
	$(CMAKE) -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DDRAVIK_BUILD_TESTS=OFF -DDRAVIK_BUILD_BENCH=ON
	$(CMAKE) --build build-bench -j $(JOBS)
	scripts/run-bench.sh build-bench

# The fuzz build's clang: one this Debian release offers (scripts/clang-version).
CLANG_VERSION = $(shell scripts/clang-version)

sanitize:
	@v="$(CLANG_VERSION)" && test -n "$$v" && EXTRA_DEBS="clang-$$v libclang-rt-$$v-dev" scripts/setup.sh
	$(CMAKE) -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer" \
	  -DCMAKE_C_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer"
	$(CMAKE) --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)
	$(CMAKE) -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_C_FLAGS="-fsanitize=thread"
	$(CMAKE) --build build-tsan -j $(JOBS)
	cd build-tsan && TSAN_OPTIONS="halt_on_error=1 suppressions=$(CURDIR)/scripts/tsan.supp" ctest --output-on-failure -j $(JOBS)
	$(CMAKE) -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAVIK_FUZZ=ON \
	  -DDRAVIK_BUILD_TESTS=OFF -DCMAKE_C_COMPILER=clang-$(CLANG_VERSION) -DCMAKE_CXX_COMPILER=clang++-$(CLANG_VERSION)
	$(CMAKE) --build build-fuzz -j $(JOBS) --target cdr_decode_fuzz
	mkdir -p build-fuzz/cdr_corpus
	build-fuzz/tests/fuzz/cdr_decode_fuzz -max_total_time=20 build-fuzz/cdr_corpus tests/fuzz/cdr_corpus

# The README's make demo and make test in a fresh Debian 13 root (needs root and network access).
check-debian13:
	@JOBS=$(JOBS) scripts/check-debian13.sh

# One style for every C and C++ file, written down in .clang-format; Debian 12 and 13 both offer
# clang-format 19, so both format alike.
CLANG_FORMAT := clang-format-19
# The type information headers are written by scripts/gen-typeinfo.py and left as it writes them.
FORMAT_SOURCES = $(filter-out %_typeinfo.hpp,$(shell git ls-files '*.cpp' '*.hpp' '*.h' '*.c'))

format:
	@EXTRA_DEBS=$(CLANG_FORMAT) scripts/setup.sh
	@echo "$(CLANG_FORMAT) -i: $(words $(FORMAT_SOURCES)) files"
	@$(CLANG_FORMAT) -i $(FORMAT_SOURCES)

# Formatting, includes that point up the layer stack, and a build of everything (layers, module,
# tests, benchmarks) in which every warning is an error.
lint:
	@EXTRA_DEBS=$(CLANG_FORMAT) scripts/setup.sh
	@echo "$(CLANG_FORMAT) --dry-run: $(words $(FORMAT_SOURCES)) files"
	@$(CLANG_FORMAT) --dry-run -Werror $(FORMAT_SOURCES)
	scripts/check-layers
	$(CMAKE) -S . -B build-lint -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAVIK_BUILD_TESTS=ON \
	  -DDRAVIK_BUILD_BENCH=ON -DDRAVIK_BUILD_MODULE=ON -DPython_EXECUTABLE=$(CURDIR)/$(PY) \
	  -Dpybind11_DIR="$$($(PY) -m pybind11 --cmakedir)" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror"
	$(CMAKE) --build build-lint -j $(JOBS)

clean:
	rm -rf build build-bench build-asan build-tsan build-fuzz build-lint build-py $(MODULE_STAMP)
