# Palvo: `make run` builds and starts it, `make test` builds and runs every test.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
JOBS ?= $(shell nproc)

.PHONY: all deps page-deps build build-app run test check-format test-cpp test-sanitize test-sanitize-e2e \
	test-fuzz test-pages test-e2e bench format clean

all: build

# The Node.js that scripts/install-node.sh brings when the machine's own is too old comes
# first for every npm and page step (until one is brought, the folder does not exist).
NODE_BIN := $(CURDIR)/build-node/node/bin
ifeq ($(findstring $(NODE_BIN):,$(PATH)),)
export PATH := $(NODE_BIN):$(PATH)
endif

# The page dependencies are installed again only when the lock file changed
# since the last install.
PAGE_DEPS_STAMP := frontend/node_modules/.installed-from-lock-file

deps:
	scripts/install-deps.sh
	scripts/install-node.sh
	@$(MAKE) --no-print-directory page-deps

page-deps: $(PAGE_DEPS_STAMP)

$(PAGE_DEPS_STAMP): frontend/package-lock.json
	cd frontend && npm ci --no-audit --no-fund --no-update-notifier
	touch $@

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja

# Everything: the app, its tests and benchmarks.
build: $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only what `make run` runs.
build-app: $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS) --target palvo

run: deps build-app
	$(BUILD_DIR)/palvo

test: deps build
	$(MAKE) check-format test-cpp test-pages test-setup test-sanitize test-sanitize-e2e test-fuzz test-e2e

test-cpp:
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

test-pages:
	cd frontend && npm run lint && npm test && npm run test:dist

# Configured again when this file changes, so that an older folder gets the app too.
$(SANITIZE_DIR)/build.ninja: Makefile
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPALVO_SANITIZE=ON \
		-DPALVO_BUILD_APP=ON -DPALVO_BUILD_BENCH=OFF

# Every C++ test under AddressSanitizer and UBSan, but those of the real shell (labelled
# real-shell): GTK and WebKit keep what they allocate for the process's life, which the
# leak check would report. The real shell runs under the sanitizers in test-sanitize-e2e.
test-sanitize: $(SANITIZE_DIR)/build.ninja
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS) -LE real-shell

# The real palvo of the sanitizer build through a short end-to-end set: start, a command
# of each kind, quick add in both windows, a display change, Quit and SIGTERM with a
# command in flight. Any report of palvo's fails it (WebKit's own processes are not
# instrumented); leaks are not looked for, as above.
SANITIZE_E2E_FILES := $(addprefix e2e/,startup.test.mjs commands.test.mjs tasks.test.mjs projects.test.mjs \
	easy_mode.test.mjs task_pages.test.mjs easy_mode_page.test.mjs display_changes.test.mjs quitting.test.mjs)
SANITIZE_E2E_TESTS := ^(the main window shows the entry page|greet answers the page|update_settings tells a listening page|a task created from the page is listed|projects are created, listed, reordered|settle, collapse, restore and drag|My Day.s quick add files|the card counts today.s tasks, adds from quick add|Quit right after a display change|Quit or SIGTERM with a command waiting)

test-sanitize-e2e: $(SANITIZE_DIR)/build.ninja
	cmake --build $(SANITIZE_DIR) -j $(JOBS) --target palvo
	@reports=$$(mktemp -d -t palvo-sanitizer-XXXXXX); \
	ASAN_OPTIONS=log_path=$$reports/asan:detect_leaks=0:abort_on_error=1 \
	UBSAN_OPTIONS=log_path=$$reports/ubsan:print_stacktrace=1:halt_on_error=1 \
	PALVO_BINARY=$(abspath $(SANITIZE_DIR))/palvo e2e/run.sh $(SANITIZE_E2E_FILES) \
		'--test-name-pattern=$(SANITIZE_E2E_TESTS)'; \
	status=$$?; \
	for report in $$reports/*; do \
		[ -e "$$report" ] || continue; \
		echo "== sanitizer report $$report" >&2; cat "$$report" >&2; status=1; \
	done; \
	rm -rf "$$reports"; exit $$status

# The readers and the dispatcher under libFuzzer, FUZZ_SECONDS per target.
FUZZ_SECONDS ?= 30
test-fuzz:
	JOBS=$(JOBS) fuzz/run.sh $(FUZZ_SECONDS)

test-e2e:
	PALVO_BINARY=$(abspath $(BUILD_DIR))/palvo e2e/run.sh

# The set-up itself: the Node.js it brings or leaves, the quiet page build, make install.
test-setup:
	tests/setup/run.sh $(BUILD_DIR)

bench: build
	bench/run.sh $(BUILD_DIR)

format:
	find src tests tools bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

# Fails on any C++ file that `make format` would change.
check-format:
	find src tests tools bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format --dry-run -Werror

# Puts Palvo in the desktop's menu: the executable, its desktop entry (starting the installed
# executable) and the application icon in the icon theme's sizes. DESTDIR stages the files.
.PHONY: install uninstall test-setup
PREFIX ?= /usr/local
ICON_SOURCE := frontend/public/app-icon.svg
ICON_SIZES := 32 128 256
INSTALLED_BINARY = $(DESTDIR)$(PREFIX)/bin/palvo
INSTALLED_ENTRY = $(DESTDIR)$(PREFIX)/share/applications/palvo.desktop
installed_icon = $(DESTDIR)$(PREFIX)/share/icons/hicolor/$(1)/apps/palvo.$(2)
INSTALLED_ICONS = $(foreach size,$(ICON_SIZES),$(call installed_icon,$(size)x$(size),png)) \
	$(call installed_icon,scalable,svg)

$(BUILD_DIR)/icons/%.png: $(ICON_SOURCE)
	@mkdir -p $(@D)
	rsvg-convert --width $* --height $* --output $@ $<

install: build-app $(foreach size,$(ICON_SIZES),$(BUILD_DIR)/icons/$(size).png)
	install -D -m 755 $(BUILD_DIR)/palvo $(INSTALLED_BINARY)
	sed 's|^Exec=palvo$$|Exec=$(PREFIX)/bin/palvo|' data/palvo.desktop >$(BUILD_DIR)/palvo.desktop
	install -D -m 644 $(BUILD_DIR)/palvo.desktop $(INSTALLED_ENTRY)
	for size in $(ICON_SIZES); do \
		install -D -m 644 $(BUILD_DIR)/icons/$$size.png $(call installed_icon,$${size}x$$size,png) || exit 1; \
	done
	install -D -m 644 $(ICON_SOURCE) $(call installed_icon,scalable,svg)

uninstall:
	rm -f $(INSTALLED_BINARY) $(INSTALLED_ENTRY) $(INSTALLED_ICONS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) build-fuzz
