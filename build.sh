#!/usr/bin/env bash
# Ringcraft's one entry point: installs what the build needs, configures, builds, plays or tests.
#   ./build.sh play  [args...]   build and start the game
#   ./build.sh test              build and run every test
#   ./build.sh build             build only
set -euo pipefail
cd "$(dirname "$0")"

BUILD_DIR=${BUILD_DIR:-build}
BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}

# Debian packages the project needs; one per line keeps diffs readable.
PACKAGES=(
  build-essential
  cmake
  ninja-build
  pkg-config
  git
  googletest
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  nlohmann-json3-dev
  libfmt-dev
  # desktop front end
  libsdl2-dev
  libsdl2-image-dev
  libsdl2-mixer-dev
  libimgui-dev
  libstb-dev
  libfreetype-dev
  fonts-dejavu-core
  fonts-font-awesome
  libnotify-dev
  # cloud service and client
  libcpp-httplib-dev
  libssl-dev
  openssl
  libcurl4-openssl-dev
  libsodium-dev
  libsqlite3-dev
  sqlite3
  postgresql
  libpq-dev
  nginx
  # developer tools: the text-key and layout checks (tests run them), the soak and peak-memory scripts
  clang-format
  python3
  time
)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then return; fi
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
  local gen=()
  command -v ninja >/dev/null && gen=(-G Ninja)
  if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    # CMAKE_ARGS adds options, e.g. CMAKE_ARGS=-DRINGCRAFT_SANITIZE=ON BUILD_DIR=build-asan ./build.sh test
    # shellcheck disable=SC2086
    cmake -S . -B "$BUILD_DIR" "${gen[@]}" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" ${CMAKE_ARGS:-}
  fi
  # The tests build the project's own code with warnings as errors.
  if [ -n "${WERROR:-}" ]; then
    cmake -S . -B "$BUILD_DIR" -DRINGCRAFT_WERROR="$WERROR" >/dev/null
  fi
  cmake --build "$BUILD_DIR" -j "$(nproc)"
}

cmd=${1:-play}
shift || true
case "$cmd" in
  play)
    install_packages
    configure_and_build
    # The window when it was built and there is a display to open it on; else the same game headless.
    game="$BUILD_DIR/src/cli/ringcraft-cli"
    if [ -x "$BUILD_DIR/src/app/ringcraft" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
      game="$BUILD_DIR/src/app/ringcraft"
    fi
    # Accounts and cloud saves: the service given with --cloud or in the scene's cloudUrl, else a private
    # ringcraft-cloud on loopback for this run, keeping its database in the game's data folder.
    cloud_given="" data_dir="" content_dir="${RINGCRAFT_CONTENT:-content}" prev=""
    for a in "$@"; do
      case "$prev" in
        --data-dir) data_dir=$a ;;
        --content) content_dir=$a ;;
      esac
      case "$a" in --cloud|--cloud=*) cloud_given=1 ;; esac
      prev=$a
    done
    if [ -z "$cloud_given" ] && grep -Eq '"cloudUrl"[[:space:]]*:[[:space:]]*"[^"]+' "$content_dir/scene.json" 2>/dev/null; then
      cloud_given=1
    fi
    service="$BUILD_DIR/cloud/ringcraft-cloud"
    if [ -n "$cloud_given" ] || [ ! -x "$service" ]; then
      exec "$game" "$@"
    fi
    if [ -z "$data_dir" ]; then
      case "${XDG_DATA_HOME:-}" in
        /*) data_dir="$XDG_DATA_HOME/ringcraft" ;;
        *) data_dir="$HOME/.local/share/ringcraft" ;;
      esac
    fi
    cloud_dir="$data_dir/cloud"
    mkdir -p "$cloud_dir/outbox"
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')
    # Reset mails land in the outbox folder; the log keeps one line per request.
    "$service" --listen "127.0.0.1:$port" --db "sqlite:$cloud_dir/cloud.db" \
      --token-key-file "$cloud_dir/ringcraft-cloud.key" --mail-outbox "$cloud_dir/outbox" \
      2>>"$cloud_dir/ringcraft-cloud.log" </dev/null &
    service_pid=$!
    stop_service() {
      kill "$service_pid" 2>/dev/null || true
      wait "$service_pid" 2>/dev/null || true
    }
    trap stop_service EXIT
    for _ in $(seq 50); do
      if ! kill -0 "$service_pid" 2>/dev/null; then
        echo "ringcraft-cloud did not start (see $cloud_dir/ringcraft-cloud.log); playing offline" >&2
        trap - EXIT
        exec "$game" "$@"
      fi
      (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
      sleep 0.1
    done
    status=0
    "$game" --cloud "http://127.0.0.1:$port" "$@" || status=$?
    exit $status
    ;;
  test)
    install_packages
    WERROR=ON configure_and_build
    # With PostgreSQL at hand the cloud tests also run against a throwaway cluster.
    if command -v initdb >/dev/null 2>&1 || compgen -G "/usr/lib/postgresql/*/bin/initdb" >/dev/null; then
      exec tools/with_postgres.sh bash -c 'cd "$1" && ctest --output-on-failure -j "$(nproc)"' _ "$BUILD_DIR"
    fi
    cd "$BUILD_DIR" && ctest --output-on-failure -j "$(nproc)"
    ;;
  build)
    install_packages
    configure_and_build
    ;;
  *)
    echo "usage: $0 play|test|build" >&2
    exit 2
    ;;
esac
