#!/usr/bin/env bash
# Builds everything with the tests and runs them.
#   ./test.sh            the normal build (Debug, assertions on)
#   ./test.sh --asan     AddressSanitizer and UndefinedBehaviorSanitizer build
#   ./test.sh --tsan     ThreadSanitizer build
# Extra arguments after the mode go to ctest (for example -R DeviceModel).
set -euo pipefail
cd "$(dirname "$0")"

mode=plain
if [[ "${1:-}" == "--asan" || "${1:-}" == "--tsan" ]]; then
    mode=${1#--}
    shift
fi

tools/install-packages.sh test

case "$mode" in
    plain) build_dir=build/test;  sanitizer="" ;;
    asan)  build_dir=build/asan;  sanitizer=address ;;
    tsan)  build_dir=build/tsan;  sanitizer=thread ;;
esac

jobs=$(nproc)

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Debug -DBREVIX_BUILD_TESTS=ON -DBREVIX_SANITIZER="$sanitizer"
cmake --build "$build_dir" --parallel "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}

# Some tests open windows: give them a virtual display when there is none. The server must not
# reset when its last client leaves: a test connecting during a reset dies of SIGPIPE.
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
    exec xvfb-run -a -s "-screen 0 1920x1200x24 -noreset" ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" "$@"
fi

exec ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" "$@"
