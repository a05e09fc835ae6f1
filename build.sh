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
    cmake -S . -B "$BUILD_DIR" "${gen[@]}" -DCMAKE_BUILD_TYPE="$BUILD_TYPE"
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
    if [ -x "$BUILD_DIR/src/app/ringcraft" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
      exec "$BUILD_DIR/src/app/ringcraft" "$@"
    fi
    exec "$BUILD_DIR/src/cli/ringcraft-cli" "$@"
    ;;
  test)
    install_packages
    configure_and_build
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
