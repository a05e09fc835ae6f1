#!/usr/bin/env bash
# The long run: the built-in player plays DAYS game days (365 by default) with its saves on a real folder, then
# the run is judged: the program ended cleanly, no error line was logged, and every save file parses.
# Usage: tools/soak.sh BUILD_DIR [DAYS] [SEED]
set -euo pipefail
if [[ $# -lt 1 ]]; then
  echo "usage: tools/soak.sh BUILD_DIR [DAYS] [SEED]" >&2
  exit 2
fi
BUILD=$1
DAYS=${2:-365}
SEED=${3:-11}
CLI="$BUILD/src/cli/ringcraft-cli"
CONTENT="$(cd "$(dirname "$0")/.." && pwd)/content"
[[ -x "$CLI" ]] || { echo "soak: no $CLI (build the ringcraft-cli target)" >&2; exit 2; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/ringcraft-soak-XXXXXX")
DATA="$WORK/data"
mkdir -p "$DATA"
# The folder is kept when the run fails, so what went wrong can be read.
keep=0
cleanup() { if [[ $keep -eq 0 ]]; then rm -rf "$WORK"; else echo "soak: kept $WORK" >&2; fi; }
trap cleanup EXIT

start=$(date +%s.%N)
set +e
/usr/bin/time -f 'peakKiB=%M' -o "$WORK/time.txt" "$CLI" --data-dir "$DATA" --content "$CONTENT" --seed "$SEED" \
  --clock 2027-01-04T10:00:00 --autoplay "$DAYS" --autoplay-log >"$WORK/stdout.jsonl" 2>"$WORK/stderr.txt"
status=$?
set -e
end=$(date +%s.%N)

set +e
python3 - "$WORK" "$DATA" "$DAYS" "$SEED" "$status" "$start" "$end" <<'PY'
import json, os, sys

work, data, days, seed, status, start, end = sys.argv[1:]
days, status = int(days), int(status)
faults = []

if status != 0:
    faults.append(f"ringcraft-cli ended with status {status}")

# stdout: one JSON line a game day, then the summary.
lines = [l for l in open(os.path.join(work, "stdout.jsonl"), encoding="utf-8").read().splitlines() if l.strip()]
day_lines, summary = [], None
for n, line in enumerate(lines, 1):
    try:
        j = json.loads(line)
    except ValueError as e:
        faults.append(f"stdout line {n} is not JSON: {e}")
        continue
    if "day" in j:
        day_lines.append(j)
    else:
        summary = j
if summary is None:
    faults.append("no summary line")
if len(day_lines) < days - 1:
    faults.append(f"{len(day_lines)} day lines for {days} days")

# Error lines: stderr and the game's own log files (the rotated one too). What is normal (every store of the
# player state, the cloud being off without --cloud) is logged below error level, so any error line is a fault.
logs = [os.path.join(work, "stderr.txt")]
logs += [os.path.join(data, f) for f in sorted(os.listdir(data)) if f.startswith("ringcraft.log")]
errors = []
for path in logs:
    with open(path, encoding="utf-8", errors="replace") as f:
        for n, line in enumerate(f, 1):
            if path.endswith("stderr.txt") and line.startswith("peakKiB="):
                continue
            # stderr carries the log's lines; anything else there (a crash report, a sanitizer) is a fault too.
            unexpected = path.endswith("stderr.txt") and not line.startswith(("[DEBUG] ", "[INFO] "))
            if "[ERROR]" in line or unexpected:
                errors.append(f"{os.path.basename(path)}:{n}: {line.rstrip()}")
for e in errors[:20]:
    faults.append(e)
if len(errors) > 20:
    faults.append(f"... {len(errors) - 20} more error lines")

# Every save file parses; no file of a write that never landed is left behind.
parsed = saves = 0
for root, _, files in os.walk(data):
    for name in files:
        path = os.path.join(root, name)
        rel = os.path.relpath(path, data)
        if name.startswith("ringcraft.log"):
            continue
        if ".corrupt-" in name:
            faults.append(f"a damaged save was set aside: {rel}")
            continue
        if not name.endswith(".json"):
            faults.append(f"an unexpected file is left: {rel}")
            continue
        saves += 1
        try:
            with open(path, encoding="utf-8") as f:
                json.load(f)
            parsed += 1
        except (ValueError, UnicodeDecodeError) as e:
            faults.append(f"{rel} does not parse: {e}")
if saves == 0:
    faults.append("no save file was written")

peak = ""
for line in open(os.path.join(work, "time.txt"), encoding="utf-8"):
    if line.startswith("peakKiB="):
        peak = f", peak memory {int(line.split('=')[1]) / 1024:.1f} MiB"
wall = float(end) - float(start)
if summary:
    keys = ("fights", "wins", "knockOuts", "titlesWon", "cash", "events", "filesWritten", "bytesWritten")
    shown = ", ".join(f"{k} {summary[k]}" for k in keys if k in summary)
    print(f"soak {days} days (seed {seed}): {shown}")
print(f"soak {days} days: {wall:.1f} s wall{peak}, {len(day_lines)} day lines, {parsed} save files parsed")
for f in faults:
    print(f"FAULT: {f}")
print("soak: " + ("passed" if not faults else f"FAILED ({len(faults)} faults)"))
sys.exit(0 if not faults else 1)
PY
verdict=$?
set -e
[[ $verdict -eq 0 ]] || keep=1
exit $verdict
