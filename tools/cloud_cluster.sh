#!/usr/bin/env bash
# Two ringcraft-cloud instances on one throwaway PostgreSQL behind nginx, all on loopback: runs CMD with
# RINGCRAFT_CLOUD_CLUSTER set to the proxy's address (http://127.0.0.1:PORT), or waits for Ctrl-C without CMD.
#   tools/cloud_cluster.sh [--instances N] [--tls] [--pin CORES:CORES...:REST] [CMD [ARGS...]]
# --pin gives each instance a core set of its own (taskset lists, e.g. 0-3:4-7:8-14 for two instances) and
# nginx and CMD the last set; run it under `taskset -c REST` so that the PostgreSQL it starts gets that too.
# Uses RINGCRAFT_TEST_PG when it is set (inside tools/with_postgres.sh), else starts its own cluster through it.
# Exits 77 (skipped) when nginx or PostgreSQL is missing. The proxy here trusts X-Forwarded-For from loopback,
# so that a test can speak as many players; the production form is deploy/nginx/ringcraft-cloud.conf.
# RINGCRAFT_CLUSTER_NGINX_WORKERS sets nginx's worker processes (2; "auto" is one per core),
# RINGCRAFT_CLUSTER_THREADS and RINGCRAFT_CLUSTER_DB_CONNECTIONS each instance's --threads and --db-connections.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")

instances=2
tls=0
pin=""
while [ $# -gt 0 ]; do
  case "$1" in
    --instances) instances=$2; shift 2 ;;
    --tls) tls=1; shift ;;
    --pin) pin=$2; shift 2 ;;
    *) break ;;
  esac
done

if [ -z "${RINGCRAFT_TEST_PG:-}" ]; then
  if ! command -v initdb >/dev/null 2>&1 && ! ls /usr/lib/postgresql/*/bin/initdb >/dev/null 2>&1; then
    echo "cloud_cluster: PostgreSQL is not installed" >&2
    exit 77
  fi
  args=(--instances "$instances")
  [ "$tls" = 1 ] && args+=(--tls)
  [ -n "$pin" ] && args+=(--pin "$pin")
  exec "$here/with_postgres.sh" "$0" "${args[@]}" "$@"
fi
NGINX=$(command -v nginx || ls /usr/sbin/nginx 2>/dev/null || true)
if [ -z "$NGINX" ]; then
  echo "cloud_cluster: nginx is not installed" >&2
  exit 77
fi
CLOUD=${RINGCRAFT_CLOUD_BIN:-$root/build/cloud/ringcraft-cloud}
[ -x "$CLOUD" ] || { echo "cloud_cluster: $CLOUD not built" >&2; exit 1; }

# The core sets: one per instance, then the one for nginx and CMD.
sets=()
rest=()
if [ -n "$pin" ]; then
  command -v taskset >/dev/null 2>&1 || { echo "cloud_cluster: --pin needs taskset (util-linux)" >&2; exit 1; }
  IFS=: read -r -a sets <<<"$pin"
  if [ "${#sets[@]}" -lt $((instances + 1)) ]; then
    echo "cloud_cluster: --pin needs $((instances + 1)) core sets for $instances instances" >&2
    exit 2
  fi
  rest=(taskset -c "${sets[-1]}")
fi

work=$(mktemp -d /tmp/rc-cluster.XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  if [ -f "$work/nginx.pid" ]; then kill "$(cat "$work/nginx.pid")" 2>/dev/null || true; fi
  sleep 0.2
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

key=$(head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n')
upstreams=""
for i in $(seq 1 "$instances"); do
  port=$(free_port)
  cores=()
  [ -n "$pin" ] && cores=(taskset -c "${sets[$((i - 1))]}")
  RINGCRAFT_CLOUD_TOKEN_KEY=$key "${cores[@]}" "$CLOUD" --listen "127.0.0.1:$port" --db "$RINGCRAFT_TEST_PG" \
    --trust-forwarded-for --mail-outbox "$work/outbox" --hash-slots "${RINGCRAFT_CLUSTER_HASH_SLOTS:-2}" \
    --threads "${RINGCRAFT_CLUSTER_THREADS:-64}" --db-connections "${RINGCRAFT_CLUSTER_DB_CONNECTIONS:-32}" \
    2>"$work/instance$i.log" &
  pids+=($!)
  for _ in $(seq 1 100); do
    grep -q "listening on" "$work/instance$i.log" 2>/dev/null && break
    sleep 0.05
  done
  grep -q "listening on" "$work/instance$i.log" || { cat "$work/instance$i.log" >&2; exit 1; }
  upstreams+="        server 127.0.0.1:$port;"$'\n'
done

proxy=$(free_port)
listen="listen 127.0.0.1:$proxy;"
scheme=http
if [ "$tls" = 1 ]; then
  openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 \
    -keyout "$work/key.pem" -out "$work/cert.pem" >/dev/null 2>&1
  listen="listen 127.0.0.1:$proxy ssl; ssl_certificate $work/cert.pem; ssl_certificate_key $work/key.pem;"
  scheme=https
fi
mkdir -p "$work/nginx"
cat >"$work/nginx.conf" <<CONF
worker_processes ${RINGCRAFT_CLUSTER_NGINX_WORKERS:-2};
worker_rlimit_nofile 65536;
pid $work/nginx.pid;
error_log $work/nginx-error.log warn;
events { worker_connections 32768; }
http {
    access_log off;
    client_body_temp_path $work/nginx/body;
    proxy_temp_path $work/nginx/proxy;
    fastcgi_temp_path $work/nginx/fastcgi;
    uwsgi_temp_path $work/nginx/uwsgi;
    scgi_temp_path $work/nginx/scgi;
    # Test players speak from addresses of their own choosing (loopback only).
    set_real_ip_from 127.0.0.0/8;
    real_ip_header X-Forwarded-For;
    upstream ringcraft_cloud {
$upstreams        keepalive 64;
    }
    server {
        $listen
        client_header_timeout 10s;
        client_body_timeout 10s;
        send_timeout 10s;
        keepalive_timeout 15s;
        keepalive_requests 100000;
        client_max_body_size 4m;
        client_body_buffer_size 512k;
        location /v1/ {
            if (\$http_content_encoding) { return 415; }
            proxy_pass http://ringcraft_cloud;
            proxy_http_version 1.1;
            proxy_set_header Connection "";
            proxy_set_header X-Forwarded-For \$remote_addr;
            proxy_read_timeout 30s;
        }
    }
}
CONF
ulimit -n 65536 2>/dev/null || true
"${rest[@]}" "$NGINX" -c "$work/nginx.conf" -p "$work/nginx" -e "$work/nginx-error.log" 2>>"$work/nginx-error.log"
for _ in $(seq 1 100); do
  [ -f "$work/nginx.pid" ] && break
  sleep 0.05
done
[ -f "$work/nginx.pid" ] || { cat "$work/nginx-error.log" >&2; exit 1; }

export RINGCRAFT_CLOUD_CLUSTER="$scheme://127.0.0.1:$proxy"
export RINGCRAFT_CLOUD_CLUSTER_DIR="$work"
# The processes a benchmark may count the processor time of: the instances and nginx's master.
export RINGCRAFT_CLOUD_CLUSTER_INSTANCE_PIDS="${pids[*]}"
RINGCRAFT_CLOUD_CLUSTER_NGINX_PID=$(cat "$work/nginx.pid")
export RINGCRAFT_CLOUD_CLUSTER_NGINX_PID
echo "cloud_cluster: $instances instances behind nginx at $RINGCRAFT_CLOUD_CLUSTER${pin:+ (cores: $pin)}" >&2
if [ $# -eq 0 ]; then
  trap 'exit 0' INT TERM
  while true; do sleep 1; done
fi
set +e
"${rest[@]}" "$@"
rc=$?
set -e
exit $rc
