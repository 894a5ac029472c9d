#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and run. Sourced by ./test and ./play.
# Prints the exact command and stops when packages are missing and we are not root.
dig_packages=(
  build-essential cmake ninja-build ccache pkg-config python3 clang-format
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev libbullet-dev libsqlite3-dev
  nlohmann-json3-dev rapidjson-dev libstb-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libegl1 libegl-mesa0 libgles2
)

dig_install_deps() {
  local missing=()
  local p
  for p in "${dig_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local cmd="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Run as root:"
    echo "  sudo sh -c '$cmd'"
    return 1
  fi
  echo "Installing: ${missing[*]}"
  mkdir -p build
  sh -c "$cmd" >build/apt.log 2>&1 || {
    tail -20 build/apt.log
    return 1
  }
}

# Configures (log in <build folder>/cmake.log) and builds the given targets, or everything, in
# $DIG_BUILD_DIR (default build) with any extra CMake settings in $DIG_CMAKE_ARGS. Ninja shows its
# progress: one status line on a terminal, one line per step otherwise.
dig_build() {
  local jobs dir="${DIG_BUILD_DIR:-build}"
  jobs=$(nproc 2>/dev/null || echo 2)
  mkdir -p "$dir"
  # shellcheck disable=SC2086 # DIG_CMAKE_ARGS holds several words
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release ${DIG_CMAKE_ARGS:-} >"$dir/cmake.log" 2>&1 || {
    cat "$dir/cmake.log"
    return 1
  }
  local targets=()
  local t
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build "$dir" -j "$jobs" "${targets[@]}"
}
