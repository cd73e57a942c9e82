# coursh: the two commands a newcomer needs are `make run` and `make test`.
BUILD_DIR ?= build
RELEASE_DIR ?= build-release
RELEASE_CHECK_DIR ?= build-release-check
DEB_DIR ?= build-deb
SANITIZE_DIR ?= build-sanitize
THREAD_DIR ?= build-thread
FUZZ_DIR ?= build-fuzz
# Seconds each fuzz target runs in `make fuzz`, and in the smoke run of CI (`make fuzz-smoke`).
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 5
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
DESTDIR ?=
# `make run` opens a scratch copy of the demo, made afresh whenever a file of examples/demo is
# newer, so a run never changes the files that the tests read. SUBJECT and ARGS open another.
DEMO_COPY := $(BUILD_DIR)/demo
DEMO_FILES := $(filter-out %/USER.DAT %/U-NOTES.DAT,$(wildcard examples/demo/*))
SUBJECT ?= $(DEMO_COPY)/subject.dat
ARGS ?=

# Debian packages each target needs, as PACKAGE=PATH: the package is there when its file is.
# What building and running coursh needs, and nothing more (make run, make build); make install
# builds without sound where the ALSA headers are missing.
BUILD_PACKAGES := cmake=/usr/bin/cmake g++=/usr/bin/g++ make=/usr/bin/make \
  libncurses-dev=/usr/include/term.h
SOUND_PACKAGES := libasound2-dev=/usr/include/alsa/asoundlib.h
RUN_PACKAGES := $(BUILD_PACKAGES) $(SOUND_PACKAGES)
# What the tests need besides (acl: the class directory of learner accounts, setfacl; libvterm:
# the model terminal the painter is tested on; xterm on a virtual X server, driven with xdotool and
# photographed with xwd: a second real terminal for the music).
TEST_PACKAGES := libgtest-dev=/usr/include/gtest/gtest.h tmux=/usr/bin/tmux sqlite3=/usr/bin/sqlite3 \
  bash-completion=/usr/share/bash-completion/bash_completion acl=/usr/bin/setfacl \
  libvterm-dev=/usr/include/vterm.h xterm=/usr/bin/xterm xvfb=/usr/bin/Xvfb x11-apps=/usr/bin/xwd \
  xdotool=/usr/bin/xdotool
# The course book draws its map with Graphviz, and its screens in a font that has every glyph of
# code page 437.
BOOK_PACKAGES := graphviz=/usr/bin/dot \
  fonts-dejavu-core=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
# The browser tests: Debian's chromium (no browser is downloaded), driven by puppeteer-core from
# npm on Node, and tidy, which validates every page. Where user namespaces cannot be had (a chroot,
# a container, a kernel that forbids them), chromium run by a user who is not root has a sandbox
# only through chromium-sandbox's setuid helper (a recommend, so not installed with chromium).
# Debian's nodejs of some releases bundles npm and conflicts with the npm package: npm is asked
# for only where nodejs does not bring it.
BROWSER_PACKAGES := chromium=/usr/bin/chromium chromium-sandbox=/usr/lib/chromium/chrome-sandbox \
  tidy=/usr/bin/tidy nodejs=/usr/bin/node npm=/usr/bin/npm
# Everything make test needs: with these every test runs (a few more need root, and say so).
DEVELOPER_PACKAGES := $(RUN_PACKAGES) $(TEST_PACKAGES) $(BOOK_PACKAGES) $(BROWSER_PACKAGES)
# The class-in-a-browser test (tests/classroom) besides, which only root can run (it makes learner
# accounts and an sshd): sshd, Chromium, node and npm, ACLs; and the npm packages of its two lock
# files (WeTTY's and the test's puppeteer-core), installed in $(BUILD_DIR)/classroom. Without them
# that test skips and says why.
CLASSROOM_PACKAGES := openssh-server=/usr/sbin/sshd chromium=/usr/bin/chromium nodejs=/usr/bin/node \
  npm=/usr/bin/npm acl=/usr/bin/setfacl python3=/usr/bin/python3
CLASSROOM_NODE := $(BUILD_DIR)/classroom
# `make deb` needs dpkg-shlibdeps (without it the package would have no Depends), and checks the
# package with lintian where it is there.
DEB_PACKAGES := dpkg-dev=/usr/bin/dpkg-shlibdeps
DEB_CHECK_PACKAGES := lintian=/usr/bin/lintian
# Only `make fuzz` needs these: clang and its libFuzzer runtime.
FUZZ_PACKAGES := clang=/usr/bin/clang++ \
  libclang-rt-14-dev=/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a
# `make lint` needs these.
LINT_PACKAGES := clang-tidy=/usr/bin/clang-tidy clang-format=/usr/bin/clang-format
# The tests of what crosses threads (the tone queue and its clock, music in a run, signals), which
# `make test-thread` runs under ThreadSanitizer.
THREAD_TESTS := 'ToneQueue|MusicPlayer|MusicInARun|WavSound|QueuedMusic|Signal|e2e\.signals|e2e\.command_signals'
# What only `make bench` uses: the programs it measures coursh against (each figure beside them is
# left out where one is missing). `make test` never needs them.
BENCH_PACKAGES := less=/usr/bin/less dialog=/usr/bin/dialog
# make bench BENCH="replay terminal start idle" runs only the figures named.
BENCH ?=
# apt-get's own output is added to a log in the build directory; the terminal gets one line a step.
ENSURE := COURSH_PACKAGE_LOG="$${COURSH_PACKAGE_LOG:-$(abspath $(BUILD_DIR))/packages.log}" \
  bash scripts/ensure-packages.sh

# The packages each goal cannot do without. They are seen to before make plans anything (as root
# installed, otherwise named with the line that installs them), so that a goal that cannot go on
# stops there, with what to do among the last things said, and no recipe half run.
NEEDS_all := $(RUN_PACKAGES)
NEEDS_configure := $(RUN_PACKAGES)
NEEDS_build := $(RUN_PACKAGES)
NEEDS_programs := $(RUN_PACKAGES)
NEEDS_run := $(RUN_PACKAGES)
NEEDS_bench := $(RUN_PACKAGES)
NEEDS_install := $(BUILD_PACKAGES)
NEEDS_deps := $(DEVELOPER_PACKAGES)
NEEDS_test := $(DEVELOPER_PACKAGES)
NEEDS_screenshots := $(DEVELOPER_PACKAGES)
NEEDS_test-sanitize := $(DEVELOPER_PACKAGES)
NEEDS_test-thread := $(RUN_PACKAGES) $(TEST_PACKAGES)
NEEDS_release-check := $(DEVELOPER_PACKAGES) $(DEB_PACKAGES)
NEEDS_lint-deps := $(LINT_PACKAGES)
NEEDS_lint := $(RUN_PACKAGES) $(TEST_PACKAGES) $(LINT_PACKAGES)
NEEDS_fuzz-deps := $(FUZZ_PACKAGES)
NEEDS_fuzz-build := $(RUN_PACKAGES) $(FUZZ_PACKAGES)
NEEDS_fuzz := $(NEEDS_fuzz-build)
NEEDS_fuzz-smoke := $(NEEDS_fuzz-build)
NEEDS_deps-deb := $(RUN_PACKAGES) $(DEB_PACKAGES)
NEEDS_deb := $(NEEDS_deps-deb)
GOALS := $(or $(MAKECMDGOALS),all)
NEEDED := $(sort $(foreach goal,$(GOALS),$(NEEDS_$(goal))))
# Only the make that was typed (its sub-makes find them there), and not for make -n.
ifneq ($(NEEDED),)
ifeq ($(MAKELEVEL)$(findstring n,$(firstword -$(MAKEFLAGS))),0)
# make install changes no package of the system: it only names what is missing.
ENSURED := $(shell $(ENSURE) $(if $(filter install,$(GOALS)),check,required) "make $(GOALS)" \
  $(NEEDED) >&2; echo $$?)
ifneq ($(ENSURED),0)
$(error the packages above are missing)
endif
endif
endif
# The tests are built where GoogleTest is there, so that make run and make build need no test
# package; make test and the developers' targets always build them.
TESTING = $$(test -e /usr/include/gtest/gtest.h && echo ON || echo OFF)
test screenshots lint: TESTING = ON
# Warnings stop the builds of the developers' targets; the builds for installing go on past them.
CONFIGURE_DEVELOPER := -DCOURSH_WERROR=ON
CONFIGURE_INSTALL := -DCMAKE_BUILD_TYPE=Release -DCOURSH_WERROR=OFF -DBUILD_TESTING=OFF
# The builds under `cmake --build` are make's sub-makes: they name no directory they enter.
MAKEFLAGS += --no-print-directory

.PHONY: all deps classroom-deps fuzz-deps lint-deps configure build programs run test kills \
  screenshots test-sanitize test-thread release-check lint bench fuzz-build fuzz fuzz-smoke install uninstall deb deps-deb clean

all: build

# What each of these needs is seen to before make starts (NEEDS_ above).
deps lint-deps fuzz-deps deps-deb:
	@:

# Only root can run the class-in-a-browser test (it makes accounts and an sshd): for anyone else
# it skips, and its packages are neither asked for nor fetched.
classroom-deps:
	@if [ "$$(id -u)" = 0 ]; then \
	  $(ENSURE) optional "the class-in-a-browser test" $(CLASSROOM_PACKAGES); \
	  bash tests/classroom/npm_install.sh packaging/classroom/wetty $(CLASSROOM_NODE)/wetty; \
	  bash tests/classroom/npm_install.sh tests/classroom $(CLASSROOM_NODE)/browser; \
	fi

# One build directory for run, test and lint, so that each reuses what another compiled.
configure:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Debug $(CONFIGURE_DEVELOPER) \
	  -DBUILD_TESTING=$(TESTING)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The two programs alone: a run needs none of the tests' compile units. (coursh depends on
# coursh-tools; naming both would list every target they share twice.)
programs: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target coursh

$(BUILD_DIR)/demo.copied: $(DEMO_FILES)
	rm -rf $(DEMO_COPY)
	mkdir -p $(BUILD_DIR)
	cp -r examples/demo $(DEMO_COPY)
	rm -f $(DEMO_COPY)/USER.DAT $(DEMO_COPY)/U-NOTES.DAT
	@echo "a fresh copy of the demo in $(DEMO_COPY); its logs are written there"
	@touch $@

run: programs $(BUILD_DIR)/demo.copied
	./$(BUILD_DIR)/coursh $(ARGS) $(SUBJECT)

# The npm packages of the browser tests, installed from tests/browser's lock file into a build
# tree (npm ci, no install scripts) whenever the lock changes.
BROWSER_LOCK := tests/browser/package.json tests/browser/package-lock.json
%/browser/node_modules/.package-lock.json: $(BROWSER_LOCK)
	@mkdir -p $*/browser
	@cp $(BROWSER_LOCK) $*/browser/
	@echo "npm ci in $*/browser (its output in $*/browser/npm.log)"
	@cd $*/browser && npm ci --ignore-scripts --no-audit --no-fund --no-progress >npm.log 2>&1 || \
	  { tail -n 20 npm.log; exit 1; }

# The thousand seeded kills of the journal, too slow for make test (a minute or more).
kills: build
	cd $(BUILD_DIR) && ctest --output-on-failure -C slow -R '^journal[.]kills$$'

# CTest names a skipped test and no more; the reason each gave follows the summary.
test: build classroom-deps $(BUILD_DIR)/browser/node_modules/.package-lock.json
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	@bash tests/skip_reasons.sh $(BUILD_DIR)

# The screenshots of the README (doc/book-map.png, doc/book-text.png, doc/report.png and
# doc/gradebook.png), taken again by the browser tests from the pages they open.
screenshots: build $(BUILD_DIR)/browser/node_modules/.package-lock.json
	cd $(BUILD_DIR) && COURSH_DOC_SHOTS=$(CURDIR)/doc ctest --output-on-failure -R '^browser[.]'

test-sanitize:
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DCOURSH_SANITIZE=ON $(CONFIGURE_DEVELOPER) \
	  -DBUILD_TESTING=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	$(MAKE) $(SANITIZE_DIR)/browser/node_modules/.package-lock.json
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS)

test-thread:
	cmake -S . -B $(THREAD_DIR) -DCMAKE_BUILD_TYPE=Debug -DCOURSH_THREAD_SANITIZE=ON \
	  $(CONFIGURE_DEVELOPER) -DBUILD_TESTING=ON
	cmake --build $(THREAD_DIR) -j $(JOBS)
	cd $(THREAD_DIR) && ctest --output-on-failure -j $(JOBS) -R $(THREAD_TESTS)

# The build that `make deb` ships, its tests beside it and every one run on it. An optimised build
# also warns of what a debug build never sees (GCC's flow analysis runs only when optimising), so
# warnings stop it.
release-check:
	cmake -S . -B $(RELEASE_CHECK_DIR) $(CONFIGURE_DEB) -DCOURSH_WERROR=ON -DBUILD_TESTING=ON
	cmake --build $(RELEASE_CHECK_DIR) -j $(JOBS)
	$(MAKE) $(RELEASE_CHECK_DIR)/browser/node_modules/.package-lock.json
	cd $(RELEASE_CHECK_DIR) && ctest --output-on-failure -j $(JOBS)

# clang-format and clang-tidy (the project's .clang-format and .clang-tidy) over the program, its
# tests and its fuzz targets: both clean. clang-tidy reads the compile commands of the build
# directory, which has every source file (the fuzz entry point too).
LINT_FOLDERS := src tests fuzz
LINT_SOURCES = $(shell find $(LINT_FOLDERS) -name '*.cpp' -o -name '*.h' | sort)
lint: build
	@echo "clang-format over $(LINT_FOLDERS)"
	@clang-format --dry-run -Werror $(LINT_SOURCES)
	@echo "clang-tidy over $(LINT_FOLDERS)"
	@find $(LINT_FOLDERS) -name '*.cpp' | sort | xargs -P $(JOBS) -n 8 clang-tidy -p $(BUILD_DIR) \
	  --quiet --warnings-as-errors='*' 2>/dev/null
	@echo "lint: clean"

# The fuzz build: a libFuzzer program of each target of fuzz/corpus, built with clang.
fuzz-build:
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DCOURSH_FUZZ=ON \
	  -DCOURSH_WERROR=ON -DBUILD_TESTING=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target coursh_fuzzers

# $(call fuzz_each,SECONDS,WORK): each target of fuzz/corpus runs for SECONDS, as many at once as
# there are jobs, from its seed corpus and what earlier runs left in WORK/TARGET, where it keeps
# what it finds. A crash leaves its input in $(FUZZ_DIR)/crashes; keep it in
# fuzz/regressions/TARGET/ once fixed, and `make test` replays it.
define fuzz_each
	@mkdir -p $(FUZZ_DIR)/crashes
	@ls fuzz/corpus | xargs -P $(JOBS) -I{} sh -c '\
	  mkdir -p $(2)/{} && \
	  $(FUZZ_DIR)/fuzz_{} -max_total_time=$(1) -timeout=10 -rss_limit_mb=2048 \
	    -artifact_prefix=$(FUZZ_DIR)/crashes/{}- $(2)/{} fuzz/corpus/{} \
	    >$(FUZZ_DIR)/fuzz_{}.log 2>&1 \
	  && echo "fuzz {}: clean, $$(grep "^Done" $(FUZZ_DIR)/fuzz_{}.log | cut -d" " -f2) runs" \
	  || { echo "fuzz {}: FAILED, see $(FUZZ_DIR)/fuzz_{}.log"; tail -40 $(FUZZ_DIR)/fuzz_{}.log; exit 1; }'
endef

# A long run, whose finds are kept from one run to the next in fuzz/corpus-work.
fuzz: fuzz-build
	$(call fuzz_each,$(FUZZ_SECONDS),fuzz/corpus-work)

# What CI runs: every target builds and runs a few seconds from its seed corpus alone, so that a
# fuzz build that no longer compiles, or a target that crashes at once, cannot go unseen.
fuzz-smoke: fuzz-build
	@rm -rf $(FUZZ_DIR)/smoke-work
	$(call fuzz_each,$(FUZZ_SMOKE_SECONDS),$(FUZZ_DIR)/smoke-work)

# make install [PREFIX=/usr/local] [DESTDIR=staging]: an optimised build, installed by CMake's
# install rules (the binary, the man page, the demo, README.md and LICENSE). It installs no
# package: it only says what is missing. uninstall removes what the last install put in place.
install:
	@$(ENSURE) check-optional "sound in make install" $(SOUND_PACKAGES)
	cmake -S . -B $(RELEASE_DIR) $(CONFIGURE_INSTALL)
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	DESTDIR=$(DESTDIR) cmake --install $(RELEASE_DIR) --prefix $(PREFIX)

MANIFEST = $(RELEASE_DIR)/install_manifest.txt
# The manifest names the files without DESTDIR. After them go coursh's own directories (one
# named coursh below PREFIX and every one below it), deepest first, where they are left empty.
uninstall:
	@test -f $(MANIFEST) || { echo "make uninstall: no $(MANIFEST), so nothing to remove"; exit 1; }
	sed 's|^|$(DESTDIR)|' $(MANIFEST) | xargs -d '\n' rm -f
	@sed -n 's|^$(PREFIX)/||p' $(MANIFEST) | \
	  awk -F/ '{ own = 0; path = ""; for (i = 1; i < NF; i++) { path = path (i > 1 ? "/" : "") $$i; \
	    if ($$i == "coursh") own = 1; if (own) print path } }' | \
	  sort -ru | sed 's|^|$(DESTDIR)$(PREFIX)/|' | xargs -d '\n' -r rmdir --ignore-fail-on-non-empty
	rm -f $(MANIFEST)

# make deb: coursh_VERSION_ARCH.deb here, built with Debian's compiler flags and every hardening
# of dpkg-buildflags, then checked with lintian, which must find no error. A Debian package uses
# the system's terminfo library, as Debian's policy asks of every package. make release-check
# builds the same and runs the tests on it.
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
CONFIGURE_DEB = $(CONFIGURE_INSTALL) -DCOURSH_STATIC_CURSES=OFF -DCOURSH_PACK_RELOCATIONS=OFF \
  -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)"
# lintian warns whoever runs it as root of unpacking a package with root's rights; the package
# here is the one just built, so root says so (--allow-root) and the check stays quiet.
LINTIAN = lintian $(if $(filter 0,$(shell id -u)),--allow-root) --fail-on error
deb:
	@$(ENSURE) optional "make deb" $(DEB_CHECK_PACKAGES)
	cmake -S . -B $(DEB_DIR) $(CONFIGURE_DEB)
	cmake --build $(DEB_DIR) -j $(JOBS)
	rm -f coursh_*.deb $(DEB_DIR)/coursh_*.deb
	cd $(DEB_DIR) && cpack -G DEB
	mv $(DEB_DIR)/coursh_*.deb .
	@if command -v lintian >/dev/null 2>&1; then \
	  echo "lintian coursh_*.deb"; $(LINTIAN) coursh_*.deb; \
	else echo "lintian is not installed: the package is not checked"; fi


bench:
	@$(ENSURE) optional "make bench" $(BENCH_PACKAGES)
	cmake -S . -B $(RELEASE_DIR) $(CONFIGURE_INSTALL) -DCOURSH_BENCH=ON
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target coursh coursh_pty_driver coursh_run_timed \
	  coursh_music_notes
	bash bench/run_bench.sh $(RELEASE_DIR) $(BENCH)

clean:
	rm -rf $(BUILD_DIR) $(RELEASE_DIR) $(RELEASE_CHECK_DIR) $(DEB_DIR) $(SANITIZE_DIR) $(THREAD_DIR) \
	  $(FUZZ_DIR)
