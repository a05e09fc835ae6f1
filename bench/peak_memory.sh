#!/usr/bin/env bash
# Peak memory (max resident set) of the two programs against their targets: `ringcraft` headless through its
# screenshot tour (every screen, a pack opened, a fight night played), and `ringcraft-cli` playing a 60-day
# --autoplay with its saves on a real folder. Usage: bench/peak_memory.sh [BUILD_DIR] [DAYS]
set -euo pipefail
BUILD=${1:-build}
DAYS=${2:-60}
GAME="$BUILD/src/app/ringcraft"
CLI="$BUILD/src/cli/ringcraft-cli"
CONTENT="$(cd "$(dirname "$0")/.." && pwd)/content"
DESKTOP_TARGET_MIB=80
CLI_TARGET_MIB=30

WORK=$(mktemp -d "${TMPDIR:-/tmp}/ringcraft-peak-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
status=0

# peak_kib LABEL COMMAND...: runs the command under /usr/bin/time and prints its max RSS in KiB.
peak_kib() {
  local label=$1
  shift
  # A run that ends with a complaint still ran its course: its figure counts, and the complaint is shown.
  if ! /usr/bin/time -f '%M' -o "$WORK/$label.time" "$@" >"$WORK/$label.out" 2>"$WORK/$label.err"; then
    echo "peak memory: $label ended with an error:" >&2
    grep -v '^\[DEBUG\]' "$WORK/$label.err" | tail -5 >&2
  fi
  local kib; kib=$(tail -1 "$WORK/$label.time")
  [[ $kib =~ ^[0-9]+$ ]] || return 1
  echo "$kib"
}

judge() {
  local label=$1 kib=$2 target=$3
  python3 - "$label" "$kib" "$target" <<'PY'
import sys
label, kib, target = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
mib = kib / 1024
print(f"peak memory {label}: {mib:.1f} MiB (target < {target} MiB) {'met' if mib < target else 'MISSED'}")
sys.exit(0 if mib < target else 1)
PY
}

if [[ -x "$GAME" ]]; then
  mkdir -p "$WORK/shots"
  # env execs the game, so the figure is the game's own.
  if kib=$(peak_kib desktop env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
      "$GAME" --content "$CONTENT" --seed 42 --screenshots "$WORK/shots"); then
    shots=$(ls "$WORK/shots" | wc -l)
    judge "ringcraft (screenshot tour, $shots screens)" "$kib" "$DESKTOP_TARGET_MIB" || status=1
  else
    status=1
  fi
else
  echo "peak memory ringcraft: not built ($GAME); skipped"
fi

if [[ -x "$CLI" ]]; then
  mkdir -p "$WORK/data"
  if kib=$(peak_kib cli "$CLI" --data-dir "$WORK/data" --content "$CONTENT" --seed 11 --clock 2027-01-04T10:00:00 \
      --autoplay "$DAYS"); then
    judge "ringcraft-cli (--autoplay $DAYS on disk)" "$kib" "$CLI_TARGET_MIB" || status=1
  else
    status=1
  fi
else
  echo "peak memory ringcraft-cli: not built ($CLI); skipped"
  status=1
fi
exit $status
