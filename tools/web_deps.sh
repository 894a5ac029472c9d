#!/usr/bin/env bash
# The browser build's tool chain and libraries. Sourced by ./web and ./test.
#   web_install_deps   Debian packages: emscripten, chromium, tcl (SQLite's generator), npm
#   web_env            the environment emscripten needs on Debian (writable cache, node modules)
#   web_third_party    Bullet and SQLite built for wasm from Debian's source packages
#   web_build          the game for the browser, into build-web/site/
#   web_test_deps      puppeteer-core for the browser test (npm, into build-web/node)
# Everything goes under build-web/ (WEB_DIR), apart from the Debian packages.
WEB_DIR="${WEB_DIR:-$PWD/build-web}"
web_packages=(emscripten chromium tcl dpkg-dev xz-utils gzip python3 nodejs)

web_install_deps() {
  local missing=() p
  for p in "${web_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  # npm comes with a node from elsewhere; Debian's own node needs Debian's npm.
  command -v npm >/dev/null 2>&1 || missing+=(npm)
  [ ${#missing[@]} -eq 0 ] && return 0
  local cmd="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages for the browser build. Run as root:"
    echo "  sudo sh -c '$cmd'"
    return 1
  fi
  echo "Installing: ${missing[*]}"
  sh -c "$cmd" >/tmp/digbridge-web-apt.log 2>&1 || { tail -20 /tmp/digbridge-web-apt.log; return 1; }
}

web_env() {
  # Debian's emscripten ships a frozen cache: system libraries are built into a writable copy.
  export EM_CACHE="$WEB_DIR/emcache"
  if [ ! -f "$EM_CACHE/.copied" ]; then
    rm -rf "$EM_CACHE"
    mkdir -p "$WEB_DIR"
    cp -a /usr/share/emscripten/cache "$EM_CACHE"
    touch "$EM_CACHE/.copied"
  fi
  export EM_FROZEN_CACHE=0
  # Emscripten's JS tools need Debian's acorn and friends whatever node comes first.
  export NODE_PATH=/usr/share/nodejs
  export PATH="/usr/bin:$PATH"
}

# One library's sources from Debian, unpacked under build-web/third_party/src/<name>.
web_fetch_source() {
  local name=$1 dir="$WEB_DIR/third_party/src"
  [ -f "$dir/$name/.unpacked" ] && return 0
  local apt="$WEB_DIR/third_party/apt"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$dir"
  if [ ! -f "$apt/sources.list" ]; then
    local suite
    suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
    {
      echo "deb-src http://deb.debian.org/debian $suite main"
      echo "deb-src http://deb.debian.org/debian $suite-updates main"
      echo "deb-src http://deb.debian.org/debian-security $suite-security main"
    } >"$apt/sources.list"
  fi
  local opts=(-o "Dir::Etc::sourcelist=$apt/sources.list" -o "Dir::Etc::sourceparts=-"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=root")
  [ -n "$(ls "$apt/lists" 2>/dev/null | grep -v partial)" ] || apt-get "${opts[@]}" update >"$apt/update.log" 2>&1 || {
    tail -20 "$apt/update.log"
    return 1
  }
  (
    cd "$dir"
    rm -rf "$name" "$name"_*
    apt-get "${opts[@]}" source --download-only "$name" >"$apt/$name.log" 2>&1 || { tail -20 "$apt/$name.log"; exit 1; }
    dpkg-source --no-check -x "$name"_*.dsc "$name" >>"$apt/$name.log" 2>&1 || { tail -20 "$apt/$name.log"; exit 1; }
    touch "$name/.unpacked"
  )
}

web_third_party() {
  local jobs prefix="$WEB_DIR/third_party/prefix" src="$WEB_DIR/third_party/src" log="$WEB_DIR/third_party"
  jobs=$(nproc 2>/dev/null || echo 2)
  mkdir -p "$prefix/include" "$prefix/lib"
  if [ ! -f "$prefix/lib/libBulletDynamics.a" ]; then
    web_fetch_source bullet || return 1
    echo "Building Bullet for the browser"
    # Collision, dynamics and linear maths only: no demos, no extras, no Python.
    emcmake cmake -S "$src/bullet" -B "$WEB_DIR/third_party/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
      -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
      -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
      -DBUILD_BULLET3=OFF -DBUILD_SOFTBODY=OFF >"$log/bullet.log" 2>&1 &&
      cmake --build "$WEB_DIR/third_party/bullet-build" -j "$jobs" \
        --target BulletDynamics BulletCollision LinearMath >>"$log/bullet.log" 2>&1 || {
      tail -30 "$log/bullet.log"
      return 1
    }
    local b="$WEB_DIR/third_party/bullet-build/src"
    cp "$b/BulletDynamics/libBulletDynamics.a" "$b/BulletCollision/libBulletCollision.a" \
      "$b/LinearMath/libLinearMath.a" "$prefix/lib/"
    rm -rf "$prefix/include/bullet"
    mkdir -p "$prefix/include/bullet"
    (cd "$src/bullet/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  fi
  if [ ! -f "$prefix/lib/libsqlite3.a" ]; then
    web_fetch_source sqlite3 || return 1
    echo "Building SQLite for the browser"
    # The amalgamation is generated by the native tools of SQLite's own build (tclsh among them).
    local gen="$WEB_DIR/third_party/sqlite-gen"
    mkdir -p "$gen"
    (cd "$gen" && "$src/sqlite3/configure" --disable-tcl >"$log/sqlite.log" 2>&1 &&
      make -j "$jobs" sqlite3.c >>"$log/sqlite.log" 2>&1) || {
      tail -30 "$log/sqlite.log"
      return 1
    }
    # One thread, no shared libraries to load.
    emcc -O2 -c "$gen/sqlite3.c" -o "$gen/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
      -DSQLITE_DEFAULT_MEMSTATUS=0 >>"$log/sqlite.log" 2>&1 &&
      emar rcs "$prefix/lib/libsqlite3.a" "$gen/sqlite3.o" || {
      tail -30 "$log/sqlite.log"
      return 1
    }
    cp "$gen/sqlite3.h" "$prefix/include/"
  fi
}

web_build() {
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  emcmake cmake -S . -B "$WEB_DIR/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DDIG_WEB_PREFIX="$WEB_DIR/third_party/prefix" -DDIG_WEB_SITE="$WEB_DIR/site" >"$WEB_DIR/cmake.log" 2>&1 || {
    cat "$WEB_DIR/cmake.log"
    return 1
  }
  echo "Building the browser build (build-web/)"
  cmake --build "$WEB_DIR/cmake" -j "$jobs" --target digbridge_web >"$WEB_DIR/build.log" 2>&1 || {
    grep -E 'error|FAILED' "$WEB_DIR/build.log" | head -40
    tail -20 "$WEB_DIR/build.log"
    return 1
  }
}

web_test_deps() {
  local dir="$WEB_DIR/node"
  [ -d "$dir/node_modules/puppeteer-core" ] && return 0
  mkdir -p "$dir"
  (cd "$dir" && [ -f package.json ] || echo '{"private": true}' >package.json)
  # No browser download: the test drives Debian's chromium.
  (cd "$dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund puppeteer-core@22 >npm.log 2>&1) || {
    tail -20 "$dir/npm.log"
    return 1
  }
}

# All of it, from a fresh machine to a built site.
web_all() {
  web_install_deps && web_env && web_third_party && web_build
}

# The browser test: the built site on a local server, headless Chromium on a phone's viewport.
# Screenshots go to $1 (default build-web/test). Skips (0) only when the browser cannot start.
web_browser_test() {
  local out="${1:-$WEB_DIR/test}" log="$WEB_DIR/serve.log" url="" pid status
  mkdir -p "$out"
  python3 tools/web_serve.py "$WEB_DIR/site" --port 0 >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 50); do
    url=$(grep -o 'http://[^ ]*' "$log" 2>/dev/null || true)
    [ -n "$url" ] && break
    sleep 0.1
  done
  if [ -z "$url" ]; then
    kill "$pid" 2>/dev/null
    cat "$log"
    return 1
  fi
  status=0
  NODE_PATH="$WEB_DIR/node/node_modules" node tests/web/browser_test.js "$url" --out "$out" || status=$?
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if [ "$status" -eq 77 ]; then
    echo "(browser test skipped: the browser cannot start on this machine)"
    return 0
  fi
  return "$status"
}
