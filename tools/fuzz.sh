#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer with AddressSanitizer) and runs each
# for a bounded time. usage: tools/fuzz.sh [SECONDS_PER_TARGET]   (skips quietly without clang)
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-30}
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not installed; skipping"
  exit 0
fi
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRINGCRAFT_FUZZ=ON >/dev/null
fi
targets=(fuzz_saves fuzz_content fuzz_language fuzz_cli)
ninja -C "$BUILD" -t targets all 2>/dev/null | grep -q '^fuzz_cloud:' && targets+=(fuzz_cloud)
cmake --build "$BUILD" --target "${targets[@]}"
corpus_root="$BUILD/fuzz-corpus"
for t in "${targets[@]}"; do
  mkdir -p "$corpus_root/$t"
  # Seeds: the real content and saves the fuzzer can mutate.
  case "$t" in
    fuzz_content) cp -n content/scene.json "$corpus_root/$t/" 2>/dev/null || true ;;
    fuzz_language) cp -n content/languages/lang_en.txt "$corpus_root/$t/" 2>/dev/null || true ;;
    fuzz_cloud) printf '\x80/v1/db/users/x\n{"a":1}' > "$corpus_root/$t/put" ;;
    fuzz_cli) printf '{"cmd":"look"}' > "$corpus_root/$t/look"; printf '{"cmd":"press","id":"mainMenu.book"}' > "$corpus_root/$t/press" ;;
  esac
  echo "fuzz: $t for ${SECONDS_EACH}s"
  "$BUILD/fuzz/$t" -max_total_time="$SECONDS_EACH" -max_len=65536 -rss_limit_mb=2048 \
    -artifact_prefix="$BUILD/$t-" "$corpus_root/$t" 2>&1 | tail -n 3
done
echo "fuzz: all targets ran clean"
