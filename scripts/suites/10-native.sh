#!/usr/bin/env bash
# GoogleTest suites of the desktop program, through ctest.
set -euo pipefail
cd "${BUILD:-build}"
ctest --output-on-failure -j "$(nproc)"
