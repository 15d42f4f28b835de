#!/usr/bin/env bash
# Runs every suite in turn and reports each; fails when any failed.
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
failed=()

run() {
  local name=$1; shift
  echo "==> $name"
  if "$@"; then echo "<== $name passed"; else echo "<== $name FAILED"; failed+=("$name"); fi
}

run native bash -c "cd '$BUILD' && ctest --output-on-failure -j \"\$(nproc)\""
run unit npm run --silent test:unit
if [ -f backend/vitest.config.ts ]; then run backend npm run --silent test:backend; fi
run e2e npm run --silent test:e2e

if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed suites: ${failed[*]}"
  exit 1
fi
echo "All suites passed."
