# coursh: the two commands a newcomer needs are `make run` and `make test`.
BUILD_DIR ?= build
RELEASE_DIR ?= build-release
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
# Seconds each fuzz target runs in `make fuzz`.
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
DESTDIR ?=
SUBJECT ?= examples/demo/subject.dat

# Debian packages the build, the tests and the tools need.
PACKAGES := cmake g++ make libncurses-dev libgtest-dev tmux libasound2-dev
# What only `make bench` uses: the programs it measures coursh against (each figure beside them is
# left out where one is missing). `make test` never needs them.
BENCH_PACKAGES := less dialog
# make bench BENCH="replay terminal start idle" runs only the figures named.
BENCH ?=
# One command per package: the package is there when its file is.
CHECK_cmake := test -x /usr/bin/cmake
CHECK_g++ := test -x /usr/bin/g++
CHECK_make := test -x /usr/bin/make
CHECK_libncurses-dev := test -e /usr/include/ncursesw/curses.h -o -e /usr/include/curses.h
CHECK_libgtest-dev := test -e /usr/include/gtest/gtest.h
CHECK_tmux := test -x /usr/bin/tmux
CHECK_libasound2-dev := test -e /usr/include/alsa/asoundlib.h
# Only `make fuzz` needs these: clang and its libFuzzer runtime.
FUZZ_PACKAGES := clang libclang-rt-14-dev
CHECK_clang := test -x /usr/bin/clang++
CHECK_libclang-rt-14-dev := ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1

.PHONY: all deps fuzz-deps build run test test-sanitize bench fuzz install uninstall clean

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  case $$p in \
	    cmake) $(CHECK_cmake) || missing="$$missing $$p";; \
	    g++) $(CHECK_g++) || missing="$$missing $$p";; \
	    make) $(CHECK_make) || missing="$$missing $$p";; \
	    libncurses-dev) $(CHECK_libncurses-dev) || missing="$$missing $$p";; \
	    libgtest-dev) $(CHECK_libgtest-dev) || missing="$$missing $$p";; \
	    tmux) $(CHECK_tmux) || missing="$$missing $$p";; \
	    libasound2-dev) $(CHECK_libasound2-dev) || missing="$$missing $$p";; \
	  esac; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "coursh needs:$$missing"; \
	    echo "run: sudo apt-get install -y$$missing"; exit 1; \
	  fi; \
	fi

fuzz-deps:
	@missing=""; \
	for p in $(FUZZ_PACKAGES); do \
	  case $$p in \
	    clang) $(CHECK_clang) || missing="$$missing $$p";; \
	    libclang-rt-14-dev) $(CHECK_libclang-rt-14-dev) || missing="$$missing $$p";; \
	  esac; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "make fuzz needs:$$missing"; \
	    echo "run: sudo apt-get install -y$$missing"; exit 1; \
	  fi; \
	fi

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
	@missing=""; \
	for p in $(BENCH_PACKAGES); do test -x /usr/bin/$$p || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "installing for the benchmark:$$missing"; \
	    (apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing) || \
	      echo "could not install$$missing; the figures beside them are left out"; \
	  else \
	    echo "not installed:$$missing; the figures beside them are left out"; \
	  fi; \
	fi
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DCOURSH_BENCH=ON
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target coursh coursh_pty_driver coursh_run_timed
	bash bench/run_bench.sh $(RELEASE_DIR) $(BENCH)

clean:
	rm -rf $(BUILD_DIR) $(RELEASE_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
