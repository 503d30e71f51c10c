#!/usr/bin/env bash
# Runs every test of a build folder; GUI tests get a virtual display when there is none.
set -euo pipefail
build_dir="${1:-build}"


if [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a -s "-screen 0 1600x1200x24" ctest --test-dir "$build_dir" --output-on-failure
else
    ctest --test-dir "$build_dir" --output-on-failure
fi
