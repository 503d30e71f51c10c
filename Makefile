# The two commands a newcomer needs:
#   make run    installs what is missing, builds and starts the standalone app
#   make test   installs what is missing, builds and runs every test
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
STANDALONE := $(BUILD_DIR)/VEXOLOT_artefacts/$(BUILD_TYPE)/Standalone/VEXOLOT

.PHONY: run test build setup configure bench format clean

setup:
	@scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) > /dev/null

build: configure
	@cmake --build $(BUILD_DIR) --parallel $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
		echo "No display found: VEXOLOT needs a graphical session to open its window (built: $(STANDALONE))."; \
		exit 1; \
	fi
	@$(STANDALONE)

test: build
	@scripts/run-tests.sh $(BUILD_DIR)

bench: build
	@$(BUILD_DIR)/bench/vexolot_bench --benchmark_counters_tabular=true

format:
	@clang-format -i $$(git ls-files 'source/*.h' 'source/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.cpp')

clean:
	@rm -rf $(BUILD_DIR)
