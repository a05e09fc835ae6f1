#!/usr/bin/env bash
# Autoplay throughput with the save files on a real folder against in memory, in one run, and the peak memory
# of ringcraft-cli. Usage: bench/autoplay_ratio.sh [BUILD_DIR] [DAYS]
set -euo pipefail
BUILD=${1:-build}
DAYS=${2:-30}
CLI="$BUILD/src/cli/ringcraft-cli"
CONTENT="$(cd "$(dirname "$0")/.." && pwd)/content"
run() {
  local dir; dir=$(mktemp -d)
  local out; out=$( { /usr/bin/time -f 'peakKiB=%M' "$CLI" --data-dir "$dir" --content "$CONTENT" --seed 11 \
      --clock 2027-01-04T10:00:00 --autoplay "$DAYS" "$@" 2>"$dir.err"; } )
  local peak; peak=$(grep -o 'peakKiB=[0-9]*' "$dir.err" | cut -d= -f2)
  rm -rf "$dir" "$dir.err"
  echo "$out" | python3 -c "import sys,json; j=json.loads(sys.stdin.read().strip().splitlines()[-1]); print(j['wallSeconds'], j['filesWritten'], j['bytesWritten'], $peak)"
}
read -r disk_s disk_files disk_bytes disk_peak < <(run)
read -r mem_s _ _ mem_peak < <(run --memory-files)
python3 - "$disk_s" "$mem_s" "$disk_files" "$disk_bytes" "$disk_peak" "$mem_peak" "$DAYS" <<'PY'
import sys
disk, mem, files, bytes_, peak_disk, peak_mem, days = sys.argv[1:]
disk, mem = float(disk), float(mem)
print(f"autoplay {days} days: disk {disk:.2f} s, memory {mem:.2f} s, files {files}, bytes {bytes_}")
print(f"persistence ratio disk/memory: {disk / mem if mem > 0 else float('inf'):.2f} (target <= 3.0)")
print(f"peak memory ringcraft-cli: {int(peak_disk) / 1024:.1f} MiB on disk, {int(peak_mem) / 1024:.1f} MiB in memory (target < 30 MiB)")
PY
