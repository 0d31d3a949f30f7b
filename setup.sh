#!/bin/sh
# Set up a Debian 12 machine, build qmcheck, then either validate files or run the tests.
#   ./setup.sh run FILE...   install what is missing, build, validate FILE... with the default configuration
#   ./setup.sh test          install what is missing, build, run the whole test suite (plain and sanitized)
set -eu
cd "$(dirname "$0")"

PACKAGES="g++ cmake ninja-build pkg-config libboost-locale-dev libboost-regex-dev libicu-dev \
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

cmd=${1:-}
[ $# -gt 0 ] && shift
case "$cmd" in
    run)
        install_missing
        build build -DQM_TESTS=OFF -DQM_BENCH=OFF
        exec ./build/qmcheck "$@"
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
