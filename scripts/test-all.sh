#!/usr/bin/env bash
# Runs every suite of scripts/suites/ in name order and reports each; fails when any failed.
# A suite script starts the services it needs (Xvfb, PostgreSQL, cupsd) and stops them.
# At the end it prints each suite's time and the ten slowest test files of the run.
set -uo pipefail
cd "$(dirname "$0")/.."
export BUILD=${BUILD:-build}
failed=()
passed=0
times=()
rm -rf test-artifacts/timings
began=$SECONDS
for suite in scripts/suites/*.sh; do
  name=$(basename "$suite" .sh)
  echo "==> $name"
  start=$SECONDS
  if bash "$suite"; then
    echo "<== $name passed ($((SECONDS - start)) s)"
    passed=$((passed + 1))
    times+=("$(printf '%6d s  %s' $((SECONDS - start)) "$name")")
  else
    echo "<== $name FAILED ($((SECONDS - start)) s)"
    failed+=("$name")
    times+=("$(printf '%6d s  %s (failed)' $((SECONDS - start)) "$name")")
  fi
done
echo
echo "Time of each suite:"
printf '  %s\n' "${times[@]}"
printf '  %6d s  all suites (%d cores)\n' $((SECONDS - began)) "$(nproc)"
npx tsx scripts/lib/print-slowest.ts || true
echo
[ ${#failed[@]} -gt 0 ] && echo "Failed suites: ${failed[*]}"
echo "suites: ${passed} passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ]
