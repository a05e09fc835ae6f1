#!/usr/bin/env bash
# Shows that two builds play the same game: for build folders A and B (e.g. a change and the commit it was
# based on) it compares
#   (a) a seeded 30-day autoplay on a real data folder: every save file byte for byte;
#   (b) the desktop's screenshot tour in all six languages: every picture byte for byte;
#   (c) the driver's replies to a scripted first night (tools/new_player.jsonl), every reply and the last look.
# Both builds read the same content folder (default: this checkout's content/).
#   tools/same_behaviour.sh BUILD_A BUILD_B [--seed N] [--days N] [--content DIR] [--keep]
# Exits 0 when everything matches, 1 on a difference (listed), 2 on a usage error.
set -uo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: $0 BUILD_A BUILD_B [--seed N] [--days N] [--content DIR] [--keep]" >&2; exit 2; }
[ $# -ge 2 ] || usage
A=$(cd "$1" && pwd) || usage
B=$(cd "$2" && pwd) || usage
shift 2
seed=7 days=30 content=$PWD/content keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --seed) seed=$2; shift 2 ;;
    --days) days=$2; shift 2 ;;
    --content) content=$(cd "$2" && pwd); shift 2 ;;
    --keep) keep=1; shift ;;
    *) usage ;;
  esac
done
clock=2027-01-04T10:00:00
work=$(mktemp -d)
[ -n "$keep" ] && echo "work folder: $work" || trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "DIFFERENT: $*"; failed=1; }

# Every file of two folders, logs aside (they hold wall times); lists what differs. The career history
# (CareerHistory/, the charts' and news' own file, and fights.json, the past fights' cards) is compared when
# both builds write it and left out when only one does: a build from before it has no such file, and its
# saves must still match byte for byte.
history_apart=""
compare_folders() {  # label dirA dirB
  local label=$1 da=$2 db=$3 n=0
  local la lb skip=()
  if { [ -d "$da/CareerHistory" ] && [ ! -d "$db/CareerHistory" ]; } ||
     { [ ! -d "$da/CareerHistory" ] && [ -d "$db/CareerHistory" ]; }; then
    skip=(-not -path './CareerHistory/*')
    history_apart=1
  fi
  # The past fights' cards (CareerHistory/fights.json) likewise: left out when only one build keeps them.
  if { [ -f "$da/CareerHistory/fights.json" ] && [ ! -f "$db/CareerHistory/fights.json" ]; } ||
     { [ ! -f "$da/CareerHistory/fights.json" ] && [ -f "$db/CareerHistory/fights.json" ]; }; then
    skip+=(-not -path './CareerHistory/fights.json')
    history_apart=1
  fi
  la=$(cd "$da" && find . -type f ! -name '*.log' ! -name '*.log.*' "${skip[@]}" | LC_ALL=C sort)
  lb=$(cd "$db" && find . -type f ! -name '*.log' ! -name '*.log.*' "${skip[@]}" | LC_ALL=C sort)
  if [ "$la" != "$lb" ]; then
    fail "$label: the file lists differ"
    diff <(echo "$la") <(echo "$lb") | head -20
    return
  fi
  while IFS= read -r f; do
    [ -z "$f" ] && continue
    n=$((n + 1))
    cmp -s "$da/$f" "$db/$f" || fail "$label: $f"
  done <<<"$la"
  echo "$label: $n files compared"
}

# (a) autoplay
for side in A B; do
  build=${!side}
  mkdir -p "$work/auto-$side"
  "$build/src/cli/ringcraft-cli" --data-dir "$work/auto-$side" --content "$content" --seed "$seed" \
    --clock "$clock" --autoplay "$days" >"$work/auto-$side.summary" 2>"$work/auto-$side.err" ||
    fail "autoplay ($side) exited with $?"
done
compare_folders "autoplay $days days, seed $seed" "$work/auto-A" "$work/auto-B"
# The summary holds the wall time; everything else in it must match, but for the write counters when only
# one build writes the career history (they count its file too).
strip_wall() {
  if [ -n "$history_apart" ]; then
    sed -E 's/"wall[A-Za-z_]*":[^,}]*//g; s/"(filesWritten|bytesWritten|fsyncs)":[0-9]*//g' "$1"
  else
    sed -E 's/"wall[A-Za-z_]*":[^,}]*//g' "$1"
  fi
}
[ -n "$history_apart" ] && echo "  career history or fight cards: written by one build only; left out, with the summary's write counters"
[ "$(strip_wall "$work/auto-A.summary")" = "$(strip_wall "$work/auto-B.summary")" ] ||
  fail "autoplay summary: $(strip_wall "$work/auto-A.summary") vs $(strip_wall "$work/auto-B.summary")"

# (b) screenshots. Build A takes them twice: a picture that differs between two runs of the same build (an
# animation caught at another moment) says nothing about the change and is listed apart.
shoot() {  # build lang name
  mkdir -p "$work/shots-$2-$3" "$work/shots-data-$2-$3"
  SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
    "$1/src/app/ringcraft" --data-dir "$work/shots-data-$2-$3" --content "$content" \
    --seed "$seed" --clock "$clock" --screenshots "$work/shots-$2-$3" --language "$2" 2>&1 |
    sed "s#$work/shots-$2-$3#SHOTS#g" >"$work/shots-$2-$3.out" || true
}
if [ -x "$A/src/app/ringcraft" ] && [ -x "$B/src/app/ringcraft" ]; then
  for lang in en ru de fr es pt; do
    shoot "$A" "$lang" A
    shoot "$A" "$lang" A2
    shoot "$B" "$lang" B
    cmp -s "$work/shots-$lang-A.out" "$work/shots-$lang-B.out" || fail "screenshot report ($lang)"
    count=$(find "$work/shots-$lang-A" -name '*.png' | wc -l)
    [ "$count" -gt 0 ] || fail "screenshots ($lang): no pictures"
    unsteady=""
    for f in "$work/shots-$lang-A"/*.png; do
      name=$(basename "$f")
      if ! cmp -s "$f" "$work/shots-$lang-A2/$name"; then
        unsteady="$unsteady $name"
        rm -f "$f" "$work/shots-$lang-B/$name"
      fi
    done
    compare_folders "screenshots $lang ($count pictures)" "$work/shots-$lang-A" "$work/shots-$lang-B"
    [ -z "$unsteady" ] || echo "  not compared, differ between two runs of build A:$unsteady"
  done
else
  fail "screenshots: a build has no desktop program"
fi

# (c) the driver through a first night: every reply, in order
for side in A B; do
  build=${!side}
  mkdir -p "$work/night-$side"
  grep -v '^[[:space:]]*\(#\|$\)' tools/new_player.jsonl | { cat; echo '{"cmd":"look"}'; } |
    "$build/src/cli/ringcraft-cli" --data-dir "$work/night-$side" --content "$content" --seed "$seed" \
      --clock "$clock" >"$work/night-$side.replies" 2>/dev/null || echo "note: driver ($side) exited with $?"
done
replies=$(wc -l <"$work/night-A.replies")
errors=$(grep -c '"ok":false' "$work/night-A.replies" || true)
if cmp -s "$work/night-A.replies" "$work/night-B.replies"; then
  echo "first night: $replies replies identical ($errors of them errors), last look identical"
else
  fail "first night: the replies differ"
  diff "$work/night-A.replies" "$work/night-B.replies" | head -5 | cut -c1-300
fi
compare_folders "first night saves" "$work/night-A" "$work/night-B"

if [ "$failed" -eq 0 ]; then echo "SAME BEHAVIOUR"; else echo "BEHAVIOUR DIFFERS"; fi
exit "$failed"
