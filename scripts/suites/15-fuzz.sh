#!/usr/bin/env bash
# libFuzzer targets (src/*/fuzz/<name>.cpp), each built with clang in a build folder of
# its own and run for a bounded time from its seed corpus (<name>.corpus) and dictionary
# (<name>.dict) when they exist. A finding fails the suite and is kept in test-artifacts/.
set -euo pipefail
cd "$(dirname "$0")/../.."
if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang++ is not installed: the fuzz targets are skipped"
  exit 0
fi
dir=${FUZZ_BUILD:-build-fuzz}
seconds=${FUZZ_SECONDS:-30}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTELLIMORO_FUZZ=ON -DTELLIMORO_BENCH=OFF -DCMAKE_CXX_FLAGS="$flags" >"$dir.configure.log" 2>&1 ||
  { cat "$dir.configure.log"; exit 1; }

targets=()
for src in src/*/fuzz/*_fuzz.cpp; do
  [ -e "$src" ] || continue
  name=$(basename "$src" .cpp)
  # Only targets that a CMakeLists declares.
  if grep -qs "add_executable($name\b" "$(dirname "$src")/CMakeLists.txt"; then targets+=("$src"); fi
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets"; exit 0; }

mkdir -p test-artifacts
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for src in "${targets[@]}"; do
  name=$(basename "$src" .cpp)
  here=$(dirname "$src")
  cmake --build "$dir" --target "$name" -j "$(nproc)" >"$work/$name.build.log" 2>&1 || { cat "$work/$name.build.log"; exit 1; }
  bin=$(find "$dir" -type f -name "$name" -perm -u+x | head -n1)
  corpus="$work/$name.corpus"
  mkdir -p "$corpus"
  if [ -d "$here/$name.corpus" ]; then cp "$here/$name.corpus/"* "$corpus/" 2>/dev/null || true; fi
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="test-artifacts/$name-")
  if [ -f "$here/$name.dict" ]; then args+=(-dict="$here/$name.dict"); fi
  echo "fuzzing $name for $seconds s"
  if "$bin" "${args[@]}" "$corpus" >"$work/$name.log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^Done' "$work/$name.log" || true
  else
    tail -n 40 "$work/$name.log"
    echo "$name found a failing input (kept in test-artifacts/)"
    status=1
  fi
done
exit $status
