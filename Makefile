# The two everyday commands: `make run` and `make test`.
APP        ?= framewizard
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
WIN_BUILD  ?= build-windows
SHOTS      ?= shots
CMAKE_GEN  := -G Ninja

.PHONY: all bootstrap build run test quick-test test-normal test-asan test-windows package fuzz fuzz-long bench shots format clean

all: build

bootstrap:
	@bash scripts/bootstrap.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: bootstrap $(BUILD)/build.ninja
	cmake --build $(BUILD)

run: build
	./$(BUILD)/$(APP)/$(APP)

# Everyday: the normal build and its tests only.
quick-test: build
	cd $(BUILD) && ctest --output-on-failure

test-normal: quick-test

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DSUITE_SANITIZE=ON

test-asan: bootstrap $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD)
	cd $(ASAN_BUILD) && UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure

# The Qt-free cores and their GoogleTest suites, cross-built for 64-bit Windows
# with MinGW-w64 and run under Wine: headless, in a scratch Wine prefix.
WINE_ENV := WINEDEBUG=-all WINEPREFIX=$(CURDIR)/$(WIN_BUILD)/wineprefix WINEDLLOVERRIDES="mscoree,mshtml="

# Unoptimised and without debug information, to compile quickly: this build checks
# portability and results; the native builds cover the optimised code.
$(WIN_BUILD)/build.ninja:
	cmake -S . -B $(WIN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE= \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DSUITE_CORES_ONLY=ON

test-windows: bootstrap $(WIN_BUILD)/build.ninja
	cmake --build $(WIN_BUILD)
	@test -f $(WIN_BUILD)/wineprefix/system.reg || env -u DISPLAY $(WINE_ENV) /usr/lib/wine/wine64 wineboot --init
	cd $(WIN_BUILD) && env -u DISPLAY $(WINE_ENV) ctest --output-on-failure

# The Debian package (debian/, dpkg-buildpackage -us -uc -b) in $(BUILD)/.
package: bootstrap
	@deb=$$(bash scripts/build-package.sh $(BUILD)/debian-package) && cp "$$deb" $(BUILD)/ \
	  && echo "package: $(BUILD)/$$(basename "$$deb")"

# Short fuzzing runs of the file and number readers (clang with libFuzzer).
fuzz: bootstrap
	@if [ -x scripts/fuzz.sh ]; then bash scripts/fuzz.sh; else echo "fuzz: nothing to fuzz yet"; fi

# A fuzzing campaign: FUZZ_LONG_SECONDS per target (default 300), niced so
# that the others on the machine keep their share.
FUZZ_LONG_SECONDS ?= 300
fuzz-long: bootstrap
	FUZZ_SECONDS=$(FUZZ_LONG_SECONDS) FUZZ_NICE=10 bash scripts/fuzz.sh

# The whole suite: normal build (with the package test), sanitizer build, the
# Windows cross build under Wine, then the fuzz smoke run.
test: bootstrap
	$(MAKE) test-normal
	$(MAKE) test-asan
	$(MAKE) test-windows
	$(MAKE) fuzz

$(BENCH_BUILD)/build.ninja:
	cmake -S . -B $(BENCH_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DSUITE_BENCH=ON

bench: bootstrap $(BENCH_BUILD)/build.ninja
	cmake --build $(BENCH_BUILD)
	@for b in $(BENCH_BUILD)/bench/*/bench_*; do \
	  if [ -x "$$b" ]; then echo "== $$b"; QT_QPA_PLATFORM=offscreen "$$b"; fi; \
	done

# Renders every screen of the three programs to PNG files under $(SHOTS)/.
shots: build
	@mkdir -p $(SHOTS)
	@for s in $(BUILD)/*/shots_*; do \
	  if [ -x "$$s" ]; then echo "== $$s"; QT_QPA_PLATFORM=offscreen "$$s" $(SHOTS); fi; \
	done

# Formats every C++ file as .clang-format says (make test checks it).
format: bootstrap
	@bash scripts/check-format.sh --fix

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(WIN_BUILD) $(SHOTS)

# The full Windows check (not part of `make test`): the Qt kit for Windows when
# missing (cached in ~/.cache/planeframes/), the three programs cross-built in
# $(WIN_GUI_BUILD)/, every test suite under Wine, the user manual rendered by the
# Linux build in $(BUILD)/, the portable zip, the installer and its test under Wine,
# screenshots in $(SHOTS)/windows/.
WIN_GUI_BUILD ?= build-windows-gui
.PHONY: windows
windows: bootstrap
	bash scripts/windows.sh $(WIN_GUI_BUILD) $(SHOTS)/windows $(BUILD)
