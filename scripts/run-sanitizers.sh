#!/usr/bin/env bash
# Builds the unit tests and the fuzz targets with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang, folder build-asan), runs the unit tests, then runs every fuzz target for a bounded time
# from a copy of its seed corpus. Fails on any test failure, sanitizer report or fuzzer crash.
#
#   FUZZ_SECONDS   at most this many seconds per fuzz target (default 45)
#   FUZZ_RUNS      inputs per fuzz target (default 4000); with the fixed FUZZ_SEED the run is
#                  repeatable, so CI checks what was checked before it landed
#   FUZZ_SEED      libFuzzer's random seed (default 1)
#   ASAN_BUILD_DIR build folder (default build-asan)
#   JOBS           parallel build jobs (default 2)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${ASAN_BUILD_DIR:-build-asan}"
fuzz_seconds="${FUZZ_SECONDS:-45}"
fuzz_runs="${FUZZ_RUNS:-4000}"
fuzz_seed="${FUZZ_SEED:-1}"
jobs="${JOBS:-2}"
fuzzers=(fuzz_state fuzz_preset_folder fuzz_settings fuzz_midi fuzz_render_args)

# JUCE's process-wide singletons (fonts, message manager, desktop) are released by the OS at exit
# rather than freed, so LeakSanitizer would report them on every run: leak detection is off.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVEXOLOT_SANITIZE=ON -DVEXOLOT_BUILD_BENCHMARKS=OFF > /dev/null

# The unit-test suites (test_*, each linking the plug-in's shared code). The checks of the built
# plug-in bundles and the standalone app (plugin_bundles, test_host, e2e_*) run in the normal build:
# test_host compiles a second copy of JUCE as a host, which would double this build's time.
suite_filter=(-R '^test_' -E '^test_host$')
mapfile -t suites < <(ctest --test-dir "$build_dir" -N "${suite_filter[@]}" | sed -n 's/^ *Test *#[0-9]*: *//p')
if [ "${#suites[@]}" -eq 0 ]; then
    echo "no unit-test suites found in $build_dir" >&2
    exit 1
fi
cmake --build "$build_dir" --parallel "$jobs" --target "${suites[@]}" vexolot-render "${fuzzers[@]}"

echo "=== Unit tests under ASan + UBSan"
ctest_args=(--test-dir "$build_dir" --output-on-failure "${suite_filter[@]}")
if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1600x1200x24" ctest "${ctest_args[@]}"
else
    ctest "${ctest_args[@]}"
fi

echo "=== Fuzzing, ${fuzz_seconds} s per target"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for fuzzer in "${fuzzers[@]}"; do
    corpus="$work/$fuzzer"
    mkdir -p "$corpus" "$work/artifacts-$fuzzer"
    cp fuzz/corpus/"$fuzzer"/* "$corpus"/
    echo "--- $fuzzer"
    if ! "$build_dir/fuzz/$fuzzer" "$corpus" -max_total_time="$fuzz_seconds" -runs="$fuzz_runs" -seed="$fuzz_seed" -rss_limit_mb=4096 \
        -timeout=10 -print_final_stats=1 -artifact_prefix="$work/artifacts-$fuzzer/" \
        > "$work/$fuzzer.log" 2>&1; then
        tail -n 80 "$work/$fuzzer.log"
        mkdir -p "$build_dir/fuzz-artifacts"
        cp -r "$work/artifacts-$fuzzer"/. "$build_dir/fuzz-artifacts/" 2>/dev/null || true
        echo "$fuzzer FAILED; the input is kept in $build_dir/fuzz-artifacts/" >&2
        exit 1
    fi
    grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$work/$fuzzer.log" | tail -n 2
done
echo "=== Sanitizers and fuzzing passed"
