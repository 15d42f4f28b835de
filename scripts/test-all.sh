#!/usr/bin/env bash
# Runs every suite of scripts/suites/ in name order and reports each; fails when any failed.
# A suite script starts the services it needs (Xvfb, PostgreSQL, cupsd) and stops them.
# A suite whose script has a line "# beside: NAME" keeps one core busy only, and runs beside
# the suites that follow it until NAME starts: its output is shown when it has ended.
# At the end it prints each suite's time and the ten slowest test files of the run.
set -uo pipefail
cd "$(dirname "$0")/.."
export BUILD=${BUILD:-build}
failed=()
passed=0
times=()
rm -rf test-artifacts/timings
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
began=$SECONDS

# The suite `name` ended with `status` after `took` seconds.
record() {
  local name=$1 status=$2 took=$3
  if [ "$status" -eq 0 ]; then
    echo "<== $name passed ($took s)"
    passed=$((passed + 1))
    times+=("$(printf '%6d s  %s' "$took" "$name")")
  else
    echo "<== $name FAILED ($took s)"
    failed+=("$name")
    times+=("$(printf '%6d s  %s (failed)' "$took" "$name")")
  fi
}

# Suites running beside the others: name, pid, start and the suite they end before.
beside=()
join_beside() {
  local until=$1 kept=() entry name pid start stop status
  for entry in "${beside[@]}"; do
    read -r name pid start stop <<<"$entry"
    if [ -n "$until" ] && [[ "$until" < "$stop" ]]; then kept+=("$entry"); continue; fi
    wait "$pid"
    status=$?
    echo "==> $name (ran beside the suites before $stop)"
    cat "$logs/$name.log"
    record "$name" "$status" "$(($(cat "$logs/$name.end") - start))"
  done
  beside=("${kept[@]}")
}

for suite in scripts/suites/*.sh; do
  name=$(basename "$suite" .sh)
  join_beside "$name"
  stop=$(sed -n 's/^# beside: *\([^ ]*\).*/\1/p' "$suite" | head -n1)
  if [ -n "$stop" ]; then
    echo "==> $name (beside the suites before $stop)"
    start=$SECONDS
    (bash "$suite" >"$logs/$name.log" 2>&1; status=$?; echo "$SECONDS" >"$logs/$name.end"; exit $status) &
    beside+=("$name $! $start $stop")
    continue
  fi
  echo "==> $name"
  start=$SECONDS
  bash "$suite"
  record "$name" $? $((SECONDS - start))
done
join_beside ""
echo
echo "Time of each suite:"
printf '  %s\n' "${times[@]}"
printf '  %6d s  all suites (%d cores)\n' $((SECONDS - began)) "$(nproc)"
npx tsx scripts/lib/print-slowest.ts || true
echo
[ ${#failed[@]} -gt 0 ] && echo "Failed suites: ${failed[*]}"
echo "suites: ${passed} passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ]
