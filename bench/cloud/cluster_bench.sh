#!/usr/bin/env bash
# The cloud service behind nginx in one run, loopback only (a throwaway PostgreSQL, tools/cloud_cluster.sh):
#   1. sign-ins and full saves by normal players while 10 000 idle and 200 slow connections are held open
#      against the proxy, p50/p99 against 100 ms;
#   2. the full-save rate (200 KB) of one instance and of two on the same PostgreSQL, and their ratio: first
#      with each instance on cores of its own (as on machines of its own; PostgreSQL, nginx and the clients on
#      the remaining cores), then with every process free to run anywhere.
#   bench/cloud/cluster_bench.sh [BUILD_DIR] [SECONDS]
# CLUSTER_BENCH_CLIENTS: savers in 2 (32); CLUSTER_BENCH_INSTANCE_CORES: the cores of each instance when pinned
# (a sixth of the machine's, at least 1; a list such as "1 2 3" measures each).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-15}
bench=$build/bench/cloud/ringcraft_cluster_bench
[ -x "$bench" ] || { echo "cluster_bench: $bench not built" >&2; exit 1; }
export RINGCRAFT_CLOUD_BIN=$build/cloud/ringcraft-cloud
if [ -z "${RINGCRAFT_TEST_PG:-}" ]; then
  exec "$root/tools/with_postgres.sh" "$0" "$build" "$seconds"
fi
cluster=$root/tools/cloud_cluster.sh

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')
echo "machine: $(nproc) cores ($cpu), $(free -g | awk '/^Mem:/ {print $2}') GB; load $(cut -d' ' -f1-3 /proc/loadavg)"
"$cluster" --instances 2 "$bench" hold --seconds "$seconds"

# One instance before and after two, so that a change in the machine's load shows. Each rate runs on a fresh
# PostgreSQL of its own in memory, set up for a write-heavy load (large buffers, rare checkpoints), and nginx
# with a worker per core: what is measured is how the instances scale, not this machine's disk or the dead rows
# an earlier phase left behind.
rate_pg_options="-c shared_buffers=1GB -c max_wal_size=8GB -c checkpoint_timeout=30min -c wal_buffers=64MB"
rate_pg_options+=" -c full_page_writes=off -c autovacuum_naptime=1s -c autovacuum_vacuum_cost_limit=10000"
rate_pg_base=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && rate_pg_base=/dev/shm
rate() {
  local out
  out=$(env -u RINGCRAFT_TEST_PG RINGCRAFT_PG_BASE="$rate_pg_base" RINGCRAFT_PG_OPTIONS="$rate_pg_options" \
    RINGCRAFT_CLUSTER_NGINX_WORKERS=auto "$root/tools/with_postgres.sh" \
    "$cluster" --instances "$1" "$bench" saves --seconds "$seconds" --clients "${CLUSTER_BENCH_CLIENTS:-32}" 2>&1) || true
  printf '%s\n' "$out" | grep -v '^RATE' >&2
  printf '%s\n' "$out" | awk '/^RATE/ {print $2}'
}
# Pinned: instance 1 on cores 0..k-1, instance 2 on k..2k-1, everything else (PostgreSQL, nginx, the clients) on
# the rest; the one-instance phases use instance 1's share alone. CLUSTER_BENCH_INSTANCE_CORES may list several
# sizes ("1 2 3"), each measured in turn.
cores=$(nproc)
sizes=${CLUSTER_BENCH_INSTANCE_CORES:-$((cores / 6))}
# rate N [PIN]: the full-save rate of N instances, pinned to the core sets PIN (instances', then the rest's).
rate() {
  local out pin=${2:-} wrap=()
  local args=(--instances "$1")
  if [ -n "$pin" ]; then
    args+=(--pin "$pin")
    wrap=(taskset -c "${pin##*:}")  # PostgreSQL, which with_postgres.sh starts, on the rest
  fi
  out=$(env -u RINGCRAFT_TEST_PG RINGCRAFT_PG_BASE="$rate_pg_base" RINGCRAFT_PG_OPTIONS="$rate_pg_options" \
    RINGCRAFT_CLUSTER_NGINX_WORKERS=auto "${wrap[@]}" "$root/tools/with_postgres.sh" \
    "$cluster" "${args[@]}" "$bench" saves --seconds "$seconds" --clients "${CLUSTER_BENCH_CLIENTS:-32}" 2>&1) || true
  printf '%s\n' "$out" | grep -v '^RATE' >&2
  printf '%s\n' "$out" | awk '/^RATE/ {print $2}'
}
ratio() {  # ratio NAME ONE_A TWO ONE_B
  awk -v name="$1" -v a="$2" -v t="$3" -v b="$4" -v cores="$cores" 'BEGIN {
    one = (a + b) / 2
    if (one <= 0 || t <= 0) { printf "%s: a run gave no rate (see above)\n", name; exit 1 }
    r = t / one
    printf "%s: one instance %.1f/s and %.1f/s, two instances %.1f/s: %.2fx (target >= 1.6x on >= 8 cores, %d here) %s\n",
      name, a, b, t, r, cores, (r >= 1.6 ? "met" : "MISSED")
  }'
}
results=()
for k in $sizes; do
  [ "$k" -ge 1 ] 2>/dev/null || k=1
  if ! command -v taskset >/dev/null 2>&1 || [ $((cores - 2 * k)) -lt 2 ]; then
    results+=("full saves, each instance on $k cores of its own: not run (needs taskset and $((2 * k + 2)) cores)")
    continue
  fi
  first="0-$((k - 1))"
  second="$k-$((2 * k - 1))"
  rest="$((2 * k))-$((cores - 1))"
  echo "full saves, pinned: instance 1 on cores $first, instance 2 on $second, PostgreSQL, nginx and the clients on $rest; load $(cut -d' ' -f1-3 /proc/loadavg)"
  a=$(rate 1 "$first:$rest")
  t=$(rate 2 "$first:$second:$rest")
  b=$(rate 1 "$first:$rest")
  results+=("$(ratio "full saves, each instance on $k cores of its own (the rest on $rest)" "$a" "$t" "$b" || true)")
done
echo "full saves, unpinned (every process on any of the $cores cores); load $(cut -d' ' -f1-3 /proc/loadavg)"
one_a=$(rate 1)
two=$(rate 2)
one_b=$(rate 1)
printf '%s\n' "${results[@]}"
ratio "full saves, unpinned" "$one_a" "$two" "$one_b" || true
echo "load at the end $(cut -d' ' -f1-3 /proc/loadavg)"
