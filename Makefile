# make run               install what is missing, build, start the workbench on
#                        the heating example (a headless tour without a display)
# make test              install what is missing, build, run every test
# make test SANITIZE=1   the same with AddressSanitizer and UndefinedBehaviorSanitizer
# make bench             build optimised and run the benchmarks

JOBS ?= 2

ifeq ($(SANITIZE),1)
BUILD_DIR ?= build/asan
CONFIGURE_FLAGS = -DCMAKE_BUILD_TYPE=Debug -DTAVREL_SANITIZE=ON
else
BUILD_DIR ?= build/release
CONFIGURE_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo
endif
BENCH_DIR ?= build/bench

.PHONY: deps run test bench clean

deps:
	@scripts/install-deps

run: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CONFIGURE_FLAGS)
	cmake --build $(BUILD_DIR) -j$(JOBS) --target tvr
	scripts/run-workbench $(BUILD_DIR)

test: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CONFIGURE_FLAGS)
	cmake --build $(BUILD_DIR) -j$(JOBS)
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS)

bench: deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVREL_BENCHMARKS=ON
	cmake --build $(BENCH_DIR) -j$(JOBS) --target tavrel_bench
	$(BENCH_DIR)/bench/tavrel_bench

clean:
	rm -rf build
