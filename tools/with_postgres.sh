#!/usr/bin/env bash
# Runs a command with a throwaway PostgreSQL cluster: RINGCRAFT_TEST_PG holds its libpq URL while CMD runs.
#   tools/with_postgres.sh CMD [ARGS...]
# RINGCRAFT_PG_BASE puts the cluster under another folder (a benchmark uses /dev/shm, so the disk is not what it
# measures); RINGCRAFT_PG_OPTIONS adds server settings ("-c shared_buffers=1GB ...").
# initdb and pg_ctl refuse to run as root, so as root the cluster runs as the postgres user.
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 CMD [ARGS...]" >&2
  exit 2
fi

find_bin() {
  local name=$1
  if command -v "$name" >/dev/null 2>&1; then command -v "$name"; return; fi
  local found
  found=$(ls -d /usr/lib/postgresql/*/bin/"$name" 2>/dev/null | sort -V | tail -n 1 || true)
  [ -n "$found" ] && echo "$found"
}
INITDB=$(find_bin initdb)
PG_CTL=$(find_bin pg_ctl)
if [ -z "$INITDB" ] || [ -z "$PG_CTL" ]; then
  echo "with_postgres: initdb/pg_ctl not found" >&2
  exit 1
fi

as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  as_owner=(runuser -u postgres --)
fi

# A private folder that the postgres user can reach (every parent must be traversable).
BASE=$(mktemp -d "${RINGCRAFT_PG_BASE:-/tmp}/rc-pg.XXXXXX")
chmod 755 "$BASE"
DATA=$BASE/data
SOCK=$BASE/sock
mkdir -p "$DATA" "$SOCK"
if [ ${#as_owner[@]} -gt 0 ]; then chown -R postgres:postgres "$BASE"; fi

# A free port: ask the kernel for one.
PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')

cleanup() {
  "${as_owner[@]}" "$PG_CTL" -D "$DATA" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$BASE"
}
trap cleanup EXIT

"${as_owner[@]}" "$INITDB" -D "$DATA" -A trust -U postgres --no-sync -E UTF8 >"$BASE/initdb.log" 2>&1 || {
  cat "$BASE/initdb.log" >&2
  exit 1
}
"${as_owner[@]}" "$PG_CTL" -D "$DATA" -l "$BASE/server.log" -w \
  -o "-p $PORT -k $SOCK -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c max_connections=300 ${RINGCRAFT_PG_OPTIONS:-}" \
  start >/dev/null || {
  cat "$BASE/server.log" >&2
  exit 1
}

export RINGCRAFT_TEST_PG="postgresql://postgres@127.0.0.1:$PORT/postgres"
# The server's main process, for a benchmark that counts the processor time of the server's processes.
RINGCRAFT_TEST_PG_PID=$(head -n 1 "$DATA/postmaster.pid" 2>/dev/null || true)
export RINGCRAFT_TEST_PG_PID
set +e
"$@"
status=$?
set -e
exit $status
