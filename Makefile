# The two set-up commands: `make demo` and `make test`. Each installs what it
# needs on a fresh Debian machine, configures, builds and runs.
SHELL := /bin/bash
JOBS  ?= $(shell nproc)
# The build's own makes say nothing of the folders they enter.
MAKEFLAGS += --no-print-directory

BUILD_DEPS := cmake g++ make libgtest-dev
RUN_DEPS   := nasm libunicorn-dev
TEST_DEPS  := $(BUILD_DEPS) $(RUN_DEPS) faketime clang clang-format libclang-rt-14-dev python3 dosbox bcc elks-libc
BENCH_DEPS := $(BUILD_DEPS) python3 tcc bcc elks-libc valgrind

.PHONY: demo test format-check fuzz bench deps-build deps-test deps-bench build build-asan build-tsan clean

# Installs the Debian packages that are missing (one apt-get update at most).
define install_missing
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  SUDO=""; [ "$$(id -u)" = 0 ] || SUDO=sudo; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi
endef

deps-build:
	$(call install_missing,$(BUILD_DEPS) $(RUN_DEPS))

deps-test:
	$(call install_missing,$(TEST_DEPS))

build: deps-build
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build -j $(JOBS)

build-asan: deps-test
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVEK_SANITIZE=ON >/dev/null
	cmake --build build-asan -j $(JOBS)

# The threaded part (the platform's block writer) under ThreadSanitizer.
build-tsan: deps-test
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DVEK_SANITIZE_THREAD=ON -DVEK_TESTS=ON >/dev/null
	cmake --build build-tsan -j $(JOBS) --target platform_tests vek

demo: build
	@bash examples/demo.sh build

# The C++ sources must be laid out as .clang-format says: any drift fails.
FORMAT_FILES = $(shell find compiler platform runner daytell comparo tests fuzz bench \
  \( -name '*.cpp' -o -name '*.h' \) -not -path 'tests/programs/*' -not -path 'fuzz/corpus/*')
format-check: deps-test
	@clang-format --dry-run --Werror $(FORMAT_FILES) && echo "formatting: no drift from .clang-format"

test: deps-test format-check build build-asan build-tsan
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)
	bash tests/tsan_check.sh build-tsan build
	bash fuzz/run.sh $(TEST_FUZZ_SECONDS)

# Fuzzing: FUZZ_SECONDS per target, FUZZ_WORKERS parallel workers.
FUZZ_SECONDS ?= 300
FUZZ_WORKERS ?= 1
TEST_FUZZ_SECONDS ?= 20
fuzz: deps-test
	bash fuzz/run.sh $(FUZZ_SECONDS) $(FUZZ_WORKERS)

deps-bench:
	$(call install_missing,$(BENCH_DEPS))

bench: deps-bench
	bash bench/run.sh
	KIND=types bash bench/run.sh
	python3 bench/code_cost.py --build build

clean:
	rm -rf build build-asan build-tsan build-fuzz build-release
