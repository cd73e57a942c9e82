# coursh: the two commands a newcomer needs are `make run` and `make test`.
BUILD_DIR ?= build
RELEASE_DIR ?= build-release
SANITIZE_DIR ?= build-sanitize
THREAD_DIR ?= build-thread
FUZZ_DIR ?= build-fuzz
# Seconds each fuzz target runs in `make fuzz`.
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
DESTDIR ?=
SUBJECT ?= examples/demo/subject.dat

# Debian packages each target needs, as PACKAGE=PATH: the package is there when its file is.
PACKAGES := cmake=/usr/bin/cmake g++=/usr/bin/g++ make=/usr/bin/make \
  libncurses-dev=/usr/include/curses.h libgtest-dev=/usr/include/gtest/gtest.h \
  tmux=/usr/bin/tmux libasound2-dev=/usr/include/alsa/asoundlib.h sqlite3=/usr/bin/sqlite3
# Only `make fuzz` needs these: clang and its libFuzzer runtime.
FUZZ_PACKAGES := clang=/usr/bin/clang++ \
  libclang-rt-14-dev=/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a
# `make lint` needs these.
LINT_PACKAGES := clang-tidy=/usr/bin/clang-tidy clang-format=/usr/bin/clang-format
# The tests of what crosses threads (the tone queue and its clock, music in a run, signals), which
# `make test-thread` runs under ThreadSanitizer.
THREAD_TESTS := 'ToneQueue|MusicPlayer|MusicInARun|WavSound|QueuedMusic|Signal|e2e\.signals'
# What only `make bench` uses: the programs it measures coursh against (each figure beside them is
# left out where one is missing). `make test` never needs them.
BENCH_PACKAGES := less=/usr/bin/less dialog=/usr/bin/dialog
# make bench BENCH="replay terminal start idle" runs only the figures named.
BENCH ?=
ENSURE := bash scripts/ensure-packages.sh

.PHONY: all deps fuzz-deps lint-deps build run test test-sanitize test-thread lint bench fuzz install \
  uninstall clean

all: build

deps:
	@$(ENSURE) required "coursh" $(PACKAGES)

lint-deps:
	@$(ENSURE) required "make lint" $(LINT_PACKAGES)

fuzz-deps:
	@$(ENSURE) required "make fuzz" $(FUZZ_PACKAGES)

$(BUILD_DIR)/Makefile: CMakeLists.txt | deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Debug

build: deps $(BUILD_DIR)/Makefile
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/coursh $(if $(wildcard $(SUBJECT)),$(SUBJECT),$(ARGS))

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DCOURSH_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS)

test-thread: deps
	cmake -S . -B $(THREAD_DIR) -DCMAKE_BUILD_TYPE=Debug -DCOURSH_THREAD_SANITIZE=ON
	cmake --build $(THREAD_DIR) -j $(JOBS)
	cd $(THREAD_DIR) && ctest --output-on-failure -j $(JOBS) -R $(THREAD_TESTS)

# clang-format and clang-tidy (the project's .clang-format and .clang-tidy) over src/: both clean.
LINT_SOURCES = $(shell find src -name '*.cpp' -o -name '*.h' | sort)
lint: lint-deps build
	clang-format --dry-run -Werror $(LINT_SOURCES)
	find src -name '*.cpp' | sort | xargs -P $(JOBS) -n 8 clang-tidy -p $(BUILD_DIR) --quiet \
	  --warnings-as-errors='*'

# Each target of fuzz/corpus runs for FUZZ_SECONDS, as many at once as there are jobs, from its
# seed corpus and what earlier runs found (fuzz/corpus-work). A crash leaves its input in
# $(FUZZ_DIR)/crashes; keep it in fuzz/regressions/TARGET/ once fixed, and `make test` replays it.
fuzz: deps fuzz-deps
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DCOURSH_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target coursh_fuzzers
	@mkdir -p $(FUZZ_DIR)/crashes
	@ls fuzz/corpus | xargs -P $(JOBS) -I{} sh -c '\
	  mkdir -p fuzz/corpus-work/{} && \
	  $(FUZZ_DIR)/fuzz_{} -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	    -artifact_prefix=$(FUZZ_DIR)/crashes/{}- fuzz/corpus-work/{} fuzz/corpus/{} \
	    >$(FUZZ_DIR)/fuzz_{}.log 2>&1 \
	  && echo "fuzz {}: clean, $$(grep "^Done" $(FUZZ_DIR)/fuzz_{}.log | cut -d" " -f2) runs" \
	  || { echo "fuzz {}: FAILED, see $(FUZZ_DIR)/fuzz_{}.log"; tail -40 $(FUZZ_DIR)/fuzz_{}.log; exit 1; }'

# make install [PREFIX=/usr/local] [DESTDIR=staging]: an optimised build of the binary, the man
# page coursh(1) and the demo subject, which a learner copies to a directory of their own to run.
BINDIR = $(DESTDIR)$(PREFIX)/bin
MANDIR = $(DESTDIR)$(PREFIX)/share/man/man1
DEMODIR = $(DESTDIR)$(PREFIX)/share/coursh/demo
# The demo's files, less the logs that `make run` leaves in examples/demo.
DEMO_FILES = $(filter-out %/USER.DAT %/U-NOTES.DAT,$(wildcard examples/demo/*))

install: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target coursh
	install -d $(BINDIR) $(MANDIR) $(DEMODIR)
	install -m 755 $(RELEASE_DIR)/coursh $(BINDIR)/coursh
	install -m 644 doc/coursh.1 $(MANDIR)/coursh.1
	@for f in $(DEMO_FILES); do \
	  if [ -x "$$f" ]; then mode=755; else mode=644; fi; \
	  echo "install -m $$mode $$f $(DEMODIR)/"; \
	  install -m $$mode "$$f" $(DEMODIR)/ || exit 1; \
	done

uninstall:
	rm -f $(BINDIR)/coursh $(MANDIR)/coursh.1
	rm -rf $(DEMODIR)
	rmdir $(DESTDIR)$(PREFIX)/share/coursh 2>/dev/null || true

bench: deps
	@$(ENSURE) optional "make bench" $(BENCH_PACKAGES)
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DCOURSH_BENCH=ON
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target coursh coursh_pty_driver coursh_run_timed
	bash bench/run_bench.sh $(RELEASE_DIR) $(BENCH)

clean:
	rm -rf $(BUILD_DIR) $(RELEASE_DIR) $(SANITIZE_DIR) $(THREAD_DIR) $(FUZZ_DIR)
