# Front door: every target installs missing packages first (tools/install-deps). Each build
# folder is configured by its preset in CMakePresets.json (dev: build/).
JOBS ?= $(shell nproc)
WERROR ?= OFF
FUZZ_SECONDS ?= 60
VERSION := $(shell cat VERSION)

.PHONY: all deps configure build run test test-cross web test-web windows test-windows sanitize fuzz bench package release check-release screenshot pictures lint format clean

all: build

deps:
	@tools/install-deps

configure: deps
	cmake --preset dev -DHALVEX_WERROR=$(WERROR)

build: configure
	cmake --build build -j$(JOBS)

run: build
	build/ui/Project31

test: build
	tools/with-display ctest --test-dir build --output-on-failure -j$(JOBS)

# The core on other machines: cross-built for arm64 Linux (its tests run under qemu) and for
# Windows (under Wine), then the same result texts required on all three.
test-cross: build
	@tools/install-deps cross
	cmake --preset cross-arm64 -DHALVEX_WERROR=$(WERROR)
	cmake --build build-core-arm64 -j$(JOBS)
	ctest --test-dir build-core-arm64 --output-on-failure -j$(JOBS)
	cmake --preset cross-windows -DHALVEX_WERROR=$(WERROR)
	cmake --build build-core-windows -j$(JOBS)
	ctest --test-dir build-core-windows --output-on-failure -j$(JOBS)
	tools/same-digits build/tests/core/same_digits \
	  "arm64=qemu-aarch64-static -L /usr/aarch64-linux-gnu build-core-arm64/tests/core/same_digits" \
	  "Windows=tools/wine-run build-core-windows/tests/core/same_digits.exe"

# Halvex in the browser (Debian's emscripten): the site in build-web/site with a zip of it,
# the page written from the window designs by the native build's design_page. Emscripten's
# tools find their JavaScript modules in Debian's folder whichever node comes first on PATH.
WEB_ENV = NODE_PATH=/usr/share/nodejs
web: build
	@tools/install-deps web
	$(WEB_ENV) cmake --preset web -DHALVEX_WERROR=$(WERROR)
	$(WEB_ENV) cmake --build build-web -j$(JOBS)
	@echo "build-web/site/index.html build-web/halvex-$(VERSION)-web.zip"

# The core's tests and the seeded result texts under node (the texts byte for byte those of
# x86-64), then the page in Chromium (desktop, phone and tablet), WebKit and Firefox ESR.
test-web: web
	$(WEB_ENV) ctest --test-dir build-web --output-on-failure -j$(JOBS) -E web_page
	tools/same-digits build/tests/core/same_digits \
	  "WebAssembly=/usr/bin/node --no-experimental-fetch build-web/tests/core/same_digits.js"
	ctest --test-dir build-web --output-on-failure -j$(JOBS) -R web_page

# Halvex for Windows: Project31.exe, a Win32 front end built with MinGW-w64 from the same
# window designs and core, and the zip and the installer to download, in build-win32.
windows: configure
	@tools/install-deps windows
	cmake --build build -j$(JOBS) --target design_table
	cmake --preset windows -DHALVEX_WERROR=$(WERROR)
	cmake --build build-win32 -j$(JOBS) --target Project31 windows_zip windows_msi
	@echo "build-win32/win32/Project31.exe build-win32/halvex-$(VERSION)-windows-x64.zip"
	@echo "build-win32/halvex-$(VERSION)-windows-x64.msi"

# Drives Project31.exe under Wine on a display (a private Xvfb with openbox when there is none).
test-windows: windows
	cmake --build build-win32 -j$(JOBS) --target win32_tests
	ctest --test-dir build-win32 -L windows --output-on-failure

# The core's tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	cmake --preset sanitize -DHALVEX_WERROR=$(WERROR)
	cmake --build build-sanitize -j$(JOBS)
	ctest --test-dir build-sanitize --output-on-failure -j$(JOBS)

# Coverage-guided fuzzing of the core for FUZZ_SECONDS seconds.
fuzz: deps
	cmake --preset fuzz
	cmake --build build-fuzz -j$(JOBS) --target fuzz_core
	mkdir -p build-fuzz/corpus
	cp tests/core/fuzz_seeds/* build-fuzz/corpus/
	build-fuzz/tests/core/fuzz_core -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=4096 \
	  -artifact_prefix=build-fuzz/ build-fuzz/corpus

# The core's speed beside well-known conversions, then start-up time and memory on a bare Xvfb
# (black root, no window manager, no message bus for any of them) beside a window of the same
# plain controls and an empty one, then the page's bytes and time until it computes in
# Chromium beside the same page without the core; long texts against short ones in the window
# and in the page.
bench: deps web
	cmake --preset bench
	cmake --build build-bench -j$(JOBS)
	build-bench/tools/bench/core_bench --benchmark_repetitions=10 \
	  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
	DBUS_SESSION_BUS_ADDRESS=disabled: XDG_RUNTIME_DIR=$$(mktemp -d) xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96 -br" \
	  build-bench/tools/bench/startup_bench 25 build-bench/ui/Project31 \
	  build-bench/tools/bench/plain_window build-bench/tools/bench/minimal_window
	tools/with-display build-bench/tools/bench/long_text_bench 5
	/usr/bin/python3 tools/bench/web_bench.py build-web/site 15

# The Debian package halvex_$(VERSION)_amd64.deb in build, checked by tools/check-package.
package: build
	tools/make-deb build amd64 build
	tools/check-package build/halvex_$(VERSION)_amd64.deb

# Every download, built reproducibly into build-release/ with SHA256SUMS: the Debian packages
# for amd64 and arm64, the Windows zip and the web zip; then the packages checked, the arm64 one
# under qemu against the amd64 one.
release:
	@tools/install-deps release
	tools/release
	tools/check-package build-release/halvex_$(VERSION)_amd64.deb
	HALVEX_DESIGN_JSON=build-release/amd64/design/generated/Unit38_design.json \
	  tools/check-arm64-package build-release/halvex_$(VERSION)_amd64.deb \
	  build-release/halvex_$(VERSION)_arm64.deb

# A second release built in a fresh clone elsewhere, at another time, with another umask, time
# zone and language, must give the same bytes as build-release/.
check-release: release
	tools/check-reproducible build-release

# PNGs of the main window with the worked examples (tests/worked_examples.txt) typed in, for
# the README and the metainfo:
# the Linux window, the Windows one under Wine, and the page in Chromium, on a desktop and on a
# phone.
DESIGN_JSON = HALVEX_DESIGN_JSON=build/design/generated/Unit38_design.json
WORKED_EXAMPLES = "$$($(DESIGN_JSON) tools/worked-examples-typed)"
screenshot: build windows web
	tools/screenshot build/ui/Project31 packaging/screenshot.png $(WORKED_EXAMPLES)
	tools/screenshot "tools/wine-run build-win32/win32/Project31.exe" \
	  packaging/screenshot-windows.png $(WORKED_EXAMPLES)
	$(DESIGN_JSON) HALVEX_DESIGN_PAGE=build/web/design_page \
	  /usr/bin/python3 tests/web/run.py build-web/site chromium \
	  packaging/screenshot-web.png packaging/screenshot-phone.png \
	  packaging/screenshot-phone-landscape.png

# Redraws the pictures and icons in assets/ (they are committed).
pictures: configure
	cmake --build build -j$(JOBS) --target draw_pictures
	build/tools/draw_pictures assets

# clang-format, shellcheck, pyflakes and the page's modules parsed: the sources as CI wants them.
lint:
	@tools/install-deps lint
	tools/lint

format:
	@tools/install-deps lint
	clang-format -i $$(git ls-files '*.cpp' '*.h')
	cmake-format -i $$(git ls-files 'CMakeLists.txt' '*/CMakeLists.txt' '*.cmake')

clean:
	rm -rf build build-sanitize build-fuzz build-bench build-core-arm64 build-core-windows build-wine \
	  build-win32 build-web build-release
