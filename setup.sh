#!/bin/sh
# Set up a Debian 12 machine, build qmcheck, then either validate files or run the tests.
#   ./setup.sh run FILE...   install what is missing, build, validate FILE... with the default configuration
#   ./setup.sh test          install what is missing, build, run the whole test suite (plain and sanitized)
set -eu
CALLER_DIR=$(pwd)
cd "$(dirname "$0")"
CHECKOUT=$(pwd)

PACKAGES="g++ cmake ninja-build lld pkg-config python3 libboost-locale-dev libboost-regex-dev libicu-dev \
libgtest-dev libgmock-dev libbenchmark-dev jq"
# The formatting check of the test suite (tools/format/check.py), and the locales of the tests
# that check that qmcheck reads the same under a Turkish case mapping and a decimal comma.
TEST_PACKAGES="clang-format locales"
TEST_LOCALES="de_DE.UTF-8 tr_TR.UTF-8"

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

# Debian's way: the locale's line in /etc/locale.gen, then locale-gen, which builds every listed one.
generate_locales() {
    missing=""
    for l in $TEST_LOCALES; do
        short=$(echo "$l" | sed 's/\.UTF-8$/.utf8/')
        locale -a 2>/dev/null | grep -qx "$short" || missing="$missing $l"
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
    for l in $missing; do
        grep -qx "$l UTF-8" /etc/locale.gen 2>/dev/null || echo "$l UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    done
    $SUDO /usr/sbin/locale-gen
}

JOBS=$(nproc 2>/dev/null || echo 2)

configure() { # dir, extra cmake args...
    dir=$1; shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}

build() { # dir, extra cmake args...
    configure "$@"
    cmake --build "$1" -j "$JOBS"
}

# The test run's phases with their wall and processor times (on a loaded machine the wall time is
# what the other users left over), printed at its end, also when a phase fails, so that every run
# shows whether CI's time budget still holds.
PHASES=""
cpu_seconds() { # CPU_NOW: the processor time of the processes waited for so far, whole seconds
    times >"$TIMES_FILE"  # here, not in a subshell, which has waited for nothing
    CPU_NOW=$(sed -n 2p "$TIMES_FILE" | sed 's/m/ /g; s/s//g' | awk '{ printf "%d", $1 * 60 + $2 + $3 * 60 + $4 }')
}
phase() { # name, command...
    name=$1; shift
    started=$(date +%s); cpu_seconds; cpu_started=$CPU_NOW
    "$@"
    cpu_seconds
    PHASES="$PHASES$(printf '%-22s %7s %7s' "$name" $(($(date +%s) - started)) $((CPU_NOW - cpu_started)))
"
}
# Each test phase writes its results beside its build; the skipped tests are listed with their
# reasons at the end of the run.
JUNIT_FILES=""
tests() { # label, build dir, ctest arguments...
    label=$1; dir=$2; shift 2
    JUNIT_FILES="$JUNIT_FILES $label=$dir/Testing/results-$label.xml"
    rm -f "$dir/Testing/results-$label.xml"
    ctest --test-dir "$dir" --output-on-failure --output-junit "Testing/results-$label.xml" "$@"
}
print_phases() {
    cpu_seconds
    rm -f "$TIMES_FILE"
    # shellcheck disable=SC2086
    [ -z "$JUNIT_FILES" ] || python3 tools/skipped/report.py $JUNIT_FILES
    [ -n "$PHASES" ] || return 0
    printf '\n%s test on %s cores, load %s at the end\n%-22s %7s %7s\n%s%-22s %7s %7s\n' "$0" "$JOBS" \
        "$(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null)" phase "wall s" "cpu s" "$PHASES" \
        total $(($(date +%s) - TEST_STARTED)) "$CPU_NOW"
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
        # Builds what the tests run: the benchmarks are built by hand (HACKING.md), the link
        # checks by the plain build only; debug information is line tables, for stack traces; both
        # builds precompile the common headers (no compiler cache here to lose).
        TEST_STARTED=$(date +%s)
        TIMES_FILE=$(mktemp)
        trap print_phases EXIT
        PACKAGES="$PACKAGES $TEST_PACKAGES"
        phase "install check" install_missing
        phase "locales" generate_locales
        export LC_ALL=C.UTF-8
        phase "configure plain" configure build -DQM_TESTS=ON -DQM_BENCH=OFF -DQM_LINK_CHECKS=ON -DQM_LINE_DEBUG_INFO=ON \
            -DQM_PCH=ON
        phase "plain build" cmake --build build -j "$JOBS"
        install_configuration
        phase "plain tests" tests plain build -j "$JOBS" -E '^conformance_floor$'
        phase "conformance floor" tests floor build -R '^conformance_floor$'
        phase "configure sanitized" configure build-asan -DQM_TESTS=ON -DQM_SANITIZE=ON -DQM_BENCH=OFF \
            -DQM_LINK_CHECKS=OFF -DQM_LINE_DEBUG_INFO=ON -DQM_PCH=ON -DCMAKE_BUILD_TYPE=Debug
        phase "sanitized build" cmake --build build-asan -j "$JOBS"
        export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
        phase "sanitized tests" tests sanitized build-asan -j "$JOBS"
        ;;
    *)
        echo "usage: $0 run FILE... | $0 test" >&2
        exit 1
        ;;
esac
