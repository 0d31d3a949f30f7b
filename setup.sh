#!/bin/sh
# Set up a Debian 12 machine, build qmcheck, then either validate files or run the tests.
#   ./setup.sh run FILE...   install what is missing, build, validate FILE... with the default configuration
#   ./setup.sh test          install what is missing, build, run the whole test suite (plain and sanitized)
set -eu
CALLER_DIR=$(pwd)
cd "$(dirname "$0")"
CHECKOUT=$(pwd)

PACKAGES="g++ cmake ninja-build pkg-config python3 libboost-locale-dev libboost-regex-dev libicu-dev \
libgtest-dev libgmock-dev libbenchmark-dev jq"

install_missing() {
    missing=""
    for p in $PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
}

JOBS=$(nproc 2>/dev/null || echo 2)

build() { # dir, extra cmake args...
    dir=$1; shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$JOBS"
}

# qmcheck looks for its configuration in the current folder, ~/.qmcheck/, /etc/qmcheck/ and
# ~/.config/qmcheck/; the built one goes to the last place so that no flag is needed and a
# configuration the user put in an earlier place still wins. A different file already there is
# kept as qmcheckV260.cfg.bak.
install_configuration() {
    [ -n "${HOME:-}" ] || { echo "$0: HOME is not set; cannot install the configuration" >&2; exit 1; }
    target="$HOME/.config/qmcheck/qmcheckV260.cfg"
    cmp -s build/qmcheckV260.cfg "$target" && return 0
    mkdir -p "$(dirname "$target")"
    if [ -e "$target" ]; then
        mv -f "$target" "$target.bak"
        echo "$0: kept the previous $target as $target.bak" >&2
    fi
    cp build/qmcheckV260.cfg "$target"
}

cmd=${1:-}
[ $# -gt 0 ] && shift
case "$cmd" in
    run)
        install_missing
        build build -DQM_TESTS=OFF -DQM_BENCH=OFF
        install_configuration
        cd "$CALLER_DIR"
        exec "$CHECKOUT/build/qmcheck" "$@"
        ;;
    test)
        install_missing
        export LC_ALL=C.UTF-8
        build build -DQM_TESTS=ON -DQM_BENCH=ON
        ctest --test-dir build --output-on-failure -j "$JOBS"
        build build-asan -DQM_TESTS=ON -DQM_SANITIZE=ON -DQM_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
        ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
            ctest --test-dir build-asan --output-on-failure -j "$JOBS"
        ;;
    *)
        echo "usage: $0 run FILE... | $0 test" >&2
        exit 1
        ;;
esac
