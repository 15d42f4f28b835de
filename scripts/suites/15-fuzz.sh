#!/usr/bin/env bash
# libFuzzer targets (src/*/fuzz/<name>.cpp, each declared by a CMakeLists), built with clang in
# one build folder of their own and each run for a bounded time from its seed corpus
# (<name>.corpus, or made here) and dictionary (<name>.dict) when they exist. A finding fails
# the suite and is kept in test-artifacts/.
set -euo pipefail
cd "$(dirname "$0")/../.."
if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang++ is not installed: the fuzz targets are skipped"
  exit 0
fi
dir=${FUZZ_BUILD:-build-fuzz}
seconds=${FUZZ_SECONDS:-30}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# The program's build has already compressed the built interface for embedding: its file is
# taken as it stands.
embedded=$(realpath -m "${BUILD:-build}/src/platform/embedded_assets.generated.cpp")
[ -f "$embedded" ] || embedded=""
cmake -S . -B "$dir" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTELLIMORO_FUZZ=ON -DTELLIMORO_BENCH=OFF -DCMAKE_CXX_FLAGS="$flags" -DTELLIMORO_EMBEDDED_ASSETS="$embedded" >"$dir.configure.log" 2>&1 ||
  { cat "$dir.configure.log"; exit 1; }

targets=()
for src in src/*/fuzz/*.cpp; do
  [ -e "$src" ] || continue
  name=$(basename "$src" .cpp)
  # Only targets that a CMakeLists declares.
  if grep -rqs --include=CMakeLists.txt "add_executable($name\b" src; then targets+=("$name"); fi
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets"; exit 0; }
cmake --build "$dir" --target "${targets[@]}" -j "$(nproc)" >"$dir.build.log" 2>&1 || { tail -n 60 "$dir.build.log"; exit 1; }

mkdir -p test-artifacts
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The bundle archive fuzzer starts from small archives made here by `zip`.
seed_install_archive_fuzzer() {
  mkdir -p "$work/files/assets/js"
  echo '<!doctype html><script src="assets/js/app.js"></script>' >"$work/files/index.html"
  printf 'console.log("ready");\n%.0s' {1..20} >"$work/files/assets/js/app.js"
  command -v zip >/dev/null 2>&1 || return 0
  (cd "$work/files" && zip -q -X "$1/deflated.zip" index.html assets/js/app.js &&
    zip -q -X -0 "$1/stored.zip" index.html && zip -q -X -fz "$1/zip64.zip" index.html &&
    ln -s index.html link && zip -q -X -y "$1/symlink.zip" index.html link)
}

# One target per core at a time: each fuzzes single-threaded for its whole time.
fuzz_one() {
  local name=$1
  local here bin corpus
  here=$(dirname "$(ls src/*/fuzz/"$name".cpp)")
  bin=$(find "$dir" -type f -name "$name" -perm -u+x | head -n1)
  corpus="$work/$name.corpus"
  mkdir -p "$corpus"
  if [ -d "$here/$name.corpus" ]; then cp "$here/$name.corpus/"* "$corpus/" 2>/dev/null || true; fi
  if declare -F "seed_$name" >/dev/null; then "seed_$name" "$corpus"; fi
  local args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 -print_final_stats=1
        -artifact_prefix="test-artifacts/$name-")
  if [ -f "$here/$name.dict" ]; then args+=(-dict="$here/$name.dict"); fi
  if "$bin" "${args[@]}" "$corpus" >"$work/$name.log" 2>&1; then
    echo "fuzzed $name for $seconds s"
    grep -E '^stat::number_of_executed_units|^Done' "$work/$name.log" || true
  else
    echo "fuzzed $name for $seconds s"
    tail -n 40 "$work/$name.log"
    echo "$name found a failing input (kept in test-artifacts/)"
    return 1
  fi
}

status=0
slots=$(nproc)
running=0
for name in "${targets[@]}"; do
  if [ "$running" -ge "$slots" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  fuzz_one "$name" >"$work/$name.out" 2>&1 &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
for name in "${targets[@]}"; do cat "$work/$name.out"; done
exit $status
