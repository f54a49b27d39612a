# The front door: each target installs what is missing, configures and builds as needed.
BUILD ?= build
JOBS ?= $(shell nproc)
# The Windows build, the SDL2 and libxmp built for it, and the Wine prefix of its smoke test.
WINDOWS_BUILD ?= $(BUILD)-windows
WINDOWS_DEPS ?= $(WINDOWS_BUILD)/deps
WINDOWS_WINE ?= $(WINDOWS_BUILD)/wine
# The web edition, libxmp built for it (kept outside the clone, for every clone), and where web-run serves it.
WEB_BUILD ?= $(BUILD)-web
WEB_DEPS ?= $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/vornalis/web-deps
WEB_PORT ?= 8000
# The fuzz targets' build, with clang.
FUZZ_BUILD ?= $(BUILD)-fuzz

# DRAFT=1 builds the issue as a draft, its failed @check lines warnings (make proof DRAFT=1, make run DRAFT=1);
# the next make without it builds the normal issue again, which stops on them.
DRAFT_MODE := $(if $(filter-out 0,$(DRAFT)),ON,OFF)

# make install PREFIX=... DESTDIR=...
PREFIX ?= /usr/local

# `make run` installs and builds only what the program needs; the targets below install and build the
# tests and benchmarks too (tools/install-deps test), in the same build tree.
DEPS_GROUP =
WITH_TESTS = OFF
test test-package bench soak windows-smoke: DEPS_GROUP = test
test test-package bench soak windows-smoke: WITH_TESTS = ON

.PHONY: run test test-package bench soak fuzz listen font-sheet preview proof new-issue deps configure build \
	build-program install uninstall package windows windows-smoke web web-run clean distclean

# The program says for itself when it finds no display (status 255) or cannot run.
run: build-program
	@$(BUILD)/vornalis

# Every test but the Debian package's in a bare Debian 12, which test-package runs. Where Emscripten is
# installed, the web edition is built too, for its test in Chromium.
# The tests skipped here are listed after the run, each with its reason.
test: build
	@! command -v emcc >/dev/null 2>&1 || $(MAKE) --no-print-directory web
	@status=0; ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -LE package \
		--output-junit $(abspath $(BUILD))/test-results.xml || status=$$?; \
		tests/skipped.sh $(BUILD)/test-results.xml; exit $$status

# (tools/install-deps package first.) The Debian packages built twice in a bare Debian 12 made with debootstrap (as root, from Debian's mirror;
# cached in ~/.cache/vornalis) and compared, lintian, the .deb installed there, run, its autopkgtest, purged.
test-package: build
	@APT_LOG=$(BUILD)/install-deps.log tools/install-deps package
	ctest --test-dir $(BUILD) --output-on-failure -L package

# About half a minute; BENCH_LONG=1 runs each figure seven times over half a second of work.
bench: build
	$(BUILD)/bench/vornalis_bench $(if $(filter-out 0,$(BENCH_LONG)),--long)

soak: build
	$(BUILD)/tests/vornalis_soak 1000000

# Each reader of an editor's input under libFuzzer, FUZZ_SECONDS each.
FUZZ_SECONDS ?= 60
fuzz:
	@APT_LOG=$(BUILD)/install-deps.log tools/install-deps fuzz
	@test -f $(FUZZ_BUILD)/build.ninja || CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNALIS_FUZZ=ON
	cmake --build $(FUZZ_BUILD) --target fuzz-targets
	fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Tune TUNE (1 to TuneCount of gfx/layout.h) as the program plays it, with its place on one line; Ctrl+C stops.
# Needs sound, no display.
TUNE ?= 1
TUNE_COUNT := $(shell sed -n 's/^constexpr int TuneCount = \([0-9]*\);$$/\1/p' gfx/layout.h)
listen: configure
	@case "$(TUNE)" in ''|0*|*[!0-9]*) false;; esac && [ "$(TUNE)" -ge 1 ] && [ "$(TUNE)" -le "$(TUNE_COUNT)" ] || \
		{ echo "listen: TUNE is a tune from 1 to $(TUNE_COUNT)" >&2; exit 2; }
	cmake --build $(BUILD) --target vornalis-listen tune$(TUNE)
	$(BUILD)/platform/vornalis-listen $(BUILD)/generated/tune$(TUNE).xm $$(sed -n $(TUNE)p $(BUILD)/generated/tune-gains.txt)

font-sheet: build
	cmake --build $(BUILD) --target font-sheet

preview: build
	cmake --build $(BUILD) --target pictures-preview

proof: build
	cmake --build $(BUILD) --target proof

# Makes MONTH (YYYY-MM) the issue's month in assets/issue/issue.txt, moves its number on, and lists what needs
# new words and the changelog entry to write on publishing.
new-issue: configure
	@test -n "$(MONTH)" || { echo "usage: make new-issue MONTH=YYYY-MM" >&2; exit 2; }
	cmake --build $(BUILD) --target pagec
	$(BUILD)/tools/pagec/pagec --new-issue assets/issue $(MONTH) debian/changelog

deps:
	@APT_LOG=$(BUILD)/install-deps.log tools/install-deps $(DEPS_GROUP)

configure: deps
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORNALIS_DRAFT=$(DRAFT_MODE) \
		-DVORNALIS_TESTS=$(WITH_TESTS) -DVORNALIS_BENCH=$(WITH_TESTS) -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
	@grep -qx 'VORNALIS_DRAFT:BOOL=$(DRAFT_MODE)' $(BUILD)/CMakeCache.txt || cmake $(BUILD) -DVORNALIS_DRAFT=$(DRAFT_MODE)
	@[ $(WITH_TESTS) = OFF ] || grep -qx 'VORNALIS_TESTS:BOOL=ON' $(BUILD)/CMakeCache.txt || \
		cmake $(BUILD) -DVORNALIS_TESTS=ON -DVORNALIS_BENCH=ON

# When the issue stops a build, its one-line summary (pagec's, named in assets/CMakeLists.txt) comes last.
ISSUE_FAILED = $(BUILD)/generated/issue-failed.txt
OR_ISSUE_SUMMARY = || { status=$$?; [ ! -f $(ISSUE_FAILED) ] || cat $(ISSUE_FAILED) >&2; exit $$status; }

build: configure
	@cmake --build $(BUILD) $(OR_ISSUE_SUMMARY)

build-program: configure
	@cmake --build $(BUILD) --target vornalis $(OR_ISSUE_SUMMARY)

# The program, its desktop entry, icons, metainfo, man page, the issue as HTML and the documentation under
# PREFIX, staged in DESTDIR.
install: configure
	cmake --build $(BUILD) --target vornalis icons package-files
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# Removes what the last make install from this build tree put there (the same PREFIX and DESTDIR), and
# the program's own folders once empty.
uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "make uninstall: $(BUILD) has installed nothing" >&2; exit 1; }
	sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt | xargs -d '\n' rm -f --
	@sed -n 's|^\(.*/vornalis\)/[^/]*$$|$(DESTDIR)\1|p' $(BUILD)/install_manifest.txt | sort -u | \
		xargs -r -d '\n' rmdir --ignore-fail-on-non-empty --
	rm $(BUILD)/install_manifest.txt

# In build/packages, from the commit checked out (git archive): its source as vornalis-VERSION-source.tar.gz,
# the Debian source package and, built by debian/, vornalis_VERSION_amd64.deb and its debug symbols; once
# `make windows` has built the Windows program, vornalis-VERSION-windows-x64.zip.
PACKAGES = $(abspath $(BUILD))/packages
package: configure
	@APT_LOG=$(BUILD)/install-deps.log tools/install-deps package
	packaging/debian-packages "$$(packaging/source-tarball . $(PACKAGES))" $(PACKAGES)
	@if [ -f $(WINDOWS_BUILD)/CPackConfig.cmake ]; then \
		cmake --build $(WINDOWS_BUILD) && cd $(WINDOWS_BUILD) && cpack -B $(PACKAGES); fi

# vornalis.exe for 64-bit Windows, one static file; the build-time tools run from the native build.
windows: configure
	@APT_LOG=$(BUILD)/install-deps.log tools/install-deps windows
	cmake --build $(BUILD) --target host-tools
	tools/windows-deps $(WINDOWS_DEPS)
	@test -f $(WINDOWS_BUILD)/build.ninja || cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_TOOLCHAIN_FILE=$(abspath cmake/mingw-w64.cmake) -DVORNALIS_WINDOWS_DEPS=$(abspath $(WINDOWS_DEPS))/prefix \
		-DVORNALIS_HOST_TOOLS=$(abspath $(BUILD))/host-tools.cmake
	cmake --build $(WINDOWS_BUILD)

# The Windows program under Wine on a virtual display, checked with the native build's probes.
windows-smoke: windows
	cmake --build $(BUILD) --target x11_probe vornalis-preview
	WINEPREFIX=$(abspath $(WINDOWS_WINE)) VORNALIS_VERSION=$$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' $(BUILD)/CMakeCache.txt) \
		VORNALIS_ICON=$(WINDOWS_BUILD)/generated/vornalis.ico tests/window/window_test.sh Wine $(WINDOWS_BUILD)/vornalis.exe - \
		$(BUILD)/tests/window/x11_probe $(WINDOWS_BUILD)/generated/background.bmp $(BUILD)/vornalis-preview

# index.html, vornalis.js and vornalis.wasm in $(WEB_BUILD), built with Emscripten; the build-time tools and
# the HTML export run from the native build. Emscripten's tools need Debian's node modules (NODE_PATH).
web: configure
	@APT_LOG=$(BUILD)/install-deps.log tools/install-deps web
	cmake --build $(BUILD) --target host-tools vornalis-export
	tools/web-deps $(WEB_DEPS)
	@test -f $(WEB_BUILD)/build.ninja || NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -G Ninja \
		-DCMAKE_BUILD_TYPE=Release -DVORNALIS_WEB_DEPS=$(abspath $(WEB_DEPS))/prefix \
		-DVORNALIS_HOST_TOOLS=$(abspath $(BUILD))/host-tools.cmake
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD)

web-run: web
	@echo "The web edition: http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)

# Keeps the SDL2 and libxmp built for Windows, which take minutes; distclean removes them too.
clean:
	rm -rf $(BUILD) $(WEB_BUILD) $(FUZZ_BUILD)
	@if [ -d $(WINDOWS_BUILD) ]; then find $(WINDOWS_BUILD) -mindepth 1 -maxdepth 1 ! -path $(WINDOWS_DEPS) -exec rm -rf {} +; fi

distclean: clean
	rm -rf $(WINDOWS_BUILD) $(WINDOWS_DEPS)
