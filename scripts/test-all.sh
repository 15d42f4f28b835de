#!/usr/bin/env bash
# Runs every suite of scripts/suites/ in name order and reports each; fails when any failed.
# A suite script starts the services it needs (Xvfb, PostgreSQL, cupsd) and stops them.
set -uo pipefail
cd "$(dirname "$0")/.."
export BUILD=${BUILD:-build}
failed=()
for suite in scripts/suites/*.sh; do
  name=$(basename "$suite" .sh)
  echo "==> $name"
  start=$SECONDS
  if bash "$suite"; then
    echo "<== $name passed ($((SECONDS - start)) s)"
  else
    echo "<== $name FAILED ($((SECONDS - start)) s)"
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed suites: ${failed[*]}"
  exit 1
fi
echo "All suites passed."
