# make run               install what is missing, build every program, start the
#                        workbench on the heating example (a headless tour
#                        without a display)
# make test              install what is missing, build (the web page too), run
#                        every test, the browser check among them
# make web               install emscripten and chromium, build the workbench's
#                        web page into build/web and say how to serve it
# make test SANITIZE=1   the same with AddressSanitizer and UndefinedBehaviorSanitizer
# make test TSAN=1       the same with ThreadSanitizer (the threads that score
#                        adapt candidates)
# make bench             build optimised and run the benchmarks
# make fuzz              build the libFuzzer targets (clang) and run each for
#                        FUZZ_SECONDS (default 60); FUZZ_TARGETS= picks some,
#                        FUZZ_TIMEOUT= is the hang limit per input (default 1 s)
# make coverage          run the tests with coverage and print it per folder (gcovr)
# make valgrind          run the tests under valgrind's memcheck
# make guide-images      refresh the screenshots of docs/guide.md from its key files
# make install           install the programs (stripped; the build tree keeps its
#                        symbols), man pages and examples under
#                        $(DESTDIR)$(PREFIX) (PREFIX defaults to /usr/local)

JOBS ?= 2

ifeq ($(SANITIZE),1)
BUILD_DIR ?= build/asan
CONFIGURE_FLAGS = -DCMAKE_BUILD_TYPE=Debug -DTAVREL_SANITIZE=ON
else ifeq ($(TSAN),1)
BUILD_DIR ?= build/tsan
CONFIGURE_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVREL_TSAN=ON
else
BUILD_DIR ?= build/release
CONFIGURE_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo
endif
WEB_DIR ?= build/web
BENCH_DIR ?= build/bench
FUZZ_DIR ?= build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
FUZZ_TIMEOUT ?= 1
COVERAGE_DIR ?= build/coverage
VALGRIND_DIR ?= build/valgrind
PREFIX ?= /usr/local
DESTDIR ?=

# Files that write what the user keeps; their coverage is printed one by one.
WRITER_FILES = Writer HardCopy DiagnosticLog TracePlot

.PHONY: deps run test web bench fuzz coverage valgrind install guide-images clean

deps:
	@scripts/install-deps

run: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CONFIGURE_FLAGS)
	cmake --build $(BUILD_DIR) -j$(JOBS) --target programs ui_demo
	scripts/run-workbench $(BUILD_DIR)

test: deps
	@scripts/install-deps web
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CONFIGURE_FLAGS) -DTAVREL_WEB_DIR=$(abspath $(WEB_DIR))
	cmake --build $(BUILD_DIR) -j$(JOBS)
	scripts/build-web $(WEB_DIR) $(JOBS)
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS)

web:
	@scripts/install-deps web
	scripts/build-web $(WEB_DIR) $(JOBS)
	@echo "make web: the page is in $(WEB_DIR); serve it with"
	@echo "  python3 -m http.server -d $(WEB_DIR)"
	@echo "and open http://localhost:8000/ (?key=tour.key runs the tour)"

bench: deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVREL_BENCHMARKS=ON
	cmake --build $(BENCH_DIR) -j$(JOBS) --target tavrel_bench
	$(BENCH_DIR)/bench/tavrel_bench

fuzz:
	@scripts/install-deps fuzz
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTAVREL_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j$(JOBS) --target fuzz_targets
	FUZZ_TIMEOUT=$(FUZZ_TIMEOUT) scripts/run-fuzzers $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

coverage:
	@scripts/install-deps coverage
	cmake -S . -B $(COVERAGE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVREL_COVERAGE=ON
	cmake --build $(COVERAGE_DIR) -j$(JOBS)
	find $(COVERAGE_DIR) -name '*.gcda' -delete
	ctest --test-dir $(COVERAGE_DIR) --output-on-failure -j$(JOBS)
	gcovr --root . --object-directory $(COVERAGE_DIR) -j $(JOBS) \
	  --exclude-throw-branches --exclude-unreachable-branches \
	  --exclude 'tests/' --exclude 'fuzz/' --exclude 'bench/' --exclude 'ui/demo/' \
	  --json-summary $(COVERAGE_DIR)/coverage-summary.json \
	  --html-details $(COVERAGE_DIR)/coverage.html --print-summary
	scripts/coverage-by-folder $(COVERAGE_DIR)/coverage-summary.json $(WRITER_FILES)

valgrind:
	@scripts/install-deps valgrind
	cmake -S . -B $(VALGRIND_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(VALGRIND_DIR) -j$(JOBS)
	scripts/run-valgrind $(VALGRIND_DIR) $(JOBS)

install: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CONFIGURE_FLAGS)
	cmake --build $(BUILD_DIR) -j$(JOBS) --target programs
	DESTDIR=$(DESTDIR) cmake --install $(BUILD_DIR) --prefix $(PREFIX) --strip

guide-images: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CONFIGURE_FLAGS)
	cmake --build $(BUILD_DIR) -j$(JOBS) --target programs
	tests/docs/guide-check.sh $(abspath $(BUILD_DIR))/app/tvrsim/tvrsim $(abspath $(BUILD_DIR))/app/tvr/tvr \
	  $(abspath docs/guide.md) $(abspath examples) --update

clean:
	rm -rf build
