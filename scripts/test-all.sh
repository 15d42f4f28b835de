#!/usr/bin/env bash
# Runs every suite of scripts/suites/ in name order and reports each; fails when any failed.
# A suite script starts the services it needs (Xvfb, PostgreSQL, cupsd) and stops them.
set -uo pipefail
cd "$(dirname "$0")/.."
export BUILD=${BUILD:-build}
failed=()
passed=0
for suite in scripts/suites/*.sh; do
  name=$(basename "$suite" .sh)
  echo "==> $name"
  start=$SECONDS
  if bash "$suite"; then
    echo "<== $name passed ($((SECONDS - start)) s)"
    passed=$((passed + 1))
  else
    echo "<== $name FAILED ($((SECONDS - start)) s)"
    failed+=("$name")
  fi
done
[ ${#failed[@]} -gt 0 ] && echo "Failed suites: ${failed[*]}"
echo "suites: ${passed} passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ]
