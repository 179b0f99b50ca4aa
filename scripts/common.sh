# Shared by ./run and ./test: install what the build needs, then configure and build.
# shellcheck shell=bash

PACKAGES=(build-essential cmake ninja-build pkg-config git
          qt6-base-dev libzip-dev libsqlite3-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xauth libx11-dev libxtst6 fonts-noto-core fonts-noto-color-emoji
          fonts-material-design-icons-iconfont dbus-daemon at-spi2-core)

ensure_packages() {
  local missing=()
  for p in "${PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}" >&2
  apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# configure_tree DIR [extra cmake arguments...]
configure_tree() {
  local dir=$1; shift
  cmake -S "$ROOT" -B "$ROOT/$dir" -G Ninja "$@" >/dev/null
}

# build_tree DIR [targets...]   (all targets when none are named)
build_tree() {
  local dir=$1; shift
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build "$ROOT/$dir" --parallel "$(nproc)" "${targets[@]}" >&2
}
