# Front for newcomers: `make run` builds and starts Velto, `make test` runs the whole suite.
BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_TIME ?= 600

.PHONY: run test build deps configure bench package fuzz clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/velto

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --repeat until-pass:2

package: build
	cd $(BUILD) && cpack -G DEB

bench:
	VELTO_BENCH_DEPS=1 bash scripts/install-deps.sh
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	bash scripts/run-bench.sh $(BUILD)

# The fuzzer for FUZZ_TIME seconds (clang, libFuzzer, address and undefined sanitizers); new
# inputs it finds stay in build-fuzz/corpus.
fuzz:
	VELTO_FUZZ_DEPS=1 bash scripts/install-deps.sh
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVELTO_FUZZ=ON -DVELTO_SANITIZE=ON \
	  -DVELTO_TESTS=OFF -DVELTO_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
	cmake --build build-fuzz -j $(JOBS) --target velto-fuzz
	mkdir -p build-fuzz/corpus
	ASAN_OPTIONS=detect_leaks=0 ./build-fuzz/velto-fuzz -max_total_time=$(FUZZ_TIME) -max_len=65536 \
	  -rss_limit_mb=4096 build-fuzz/corpus fuzz/corpus tests/data

clean:
	rm -rf $(BUILD)
