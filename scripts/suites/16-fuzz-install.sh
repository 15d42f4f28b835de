#!/usr/bin/env bash
# The bundle archive fuzzer: built with clang in a build folder of its own, seeded with small
# archives made here by `zip`, run for a bounded time. A finding fails the suite and is kept
# in test-artifacts/.
set -euo pipefail
cd "$(dirname "$0")/../.."
if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang++ is not installed: the bundle archive fuzzer is skipped"
  exit 0
fi
dir=${BUILD:-build}/fuzz-install
seconds=${FUZZ_SECONDS:-30}
mkdir -p "$dir" test-artifacts
cmake -S . -B "$dir" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTELLIMORO_FUZZ=ON -DTELLIMORO_BENCH=OFF >"$dir/configure.out" 2>&1 || { cat "$dir/configure.out"; exit 1; }
cmake --build "$dir" --target install_archive_fuzzer -j "$(nproc)" >"$dir/build.out" 2>&1 || { cat "$dir/build.out"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/files/assets/js" "$work/corpus"
echo '<!doctype html><script src="assets/js/app.js"></script>' >"$work/files/index.html"
printf 'console.log("ready");\n%.0s' {1..20} >"$work/files/assets/js/app.js"
command -v zip >/dev/null 2>&1 && (cd "$work/files" && zip -q -X "$work/corpus/deflated.zip" index.html assets/js/app.js &&
  zip -q -X -0 "$work/corpus/stored.zip" index.html && zip -q -X -fz "$work/corpus/zip64.zip" index.html &&
  ln -s index.html link && zip -q -X -y "$work/corpus/symlink.zip" index.html link)

echo "fuzzing the bundle archive unpacking for $seconds s"
if "$dir/src/ota/fuzz/install_archive_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 \
    -print_final_stats=1 -artifact_prefix=test-artifacts/install-archive- "$work/corpus" >"$work/fuzz.out" 2>&1; then
  grep -E '^stat::number_of_executed_units' "$work/fuzz.out" || true
else
  tail -n 40 "$work/fuzz.out"
  echo "the bundle archive fuzzer found a failing input (kept in test-artifacts/)"
  exit 1
fi
