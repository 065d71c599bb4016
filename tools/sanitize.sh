#!/usr/bin/env bash
# Builds everything with a sanitizer in a folder of its own (build-address, build-thread) and
# runs the whole test suite under it on a virtual display:
#   tools/sanitize.sh address    AddressSanitizer with UndefinedBehaviorSanitizer and leak checks
#   tools/sanitize.sh thread     ThreadSanitizer
# Every report stops the process that made it, so its test fails. The address, leak and
# thread reports go to files in the build folder's sanitizer-logs; UndefinedBehaviorSanitizer's
# show only in the failing test's output, which is kept there as suite.txt. The suppressions
# (tests/*.supp) hold only reports whose cause lies in JUCE or a system library.
# ZENTHA_SANITIZE_JOBS sets the build's and the run's parallelism.
set -euo pipefail

sanitizer="${1:-}"
case "$sanitizer" in
    address|thread) ;;
    *) echo "usage: $0 address|thread" >&2; exit 2 ;;
esac

root="$(cd "$(dirname "$0")/.." && pwd)"
export ZENTHA_BUILD_DIR="$root/build-$sanitizer"
export ZENTHA_CONFIGURE_OPTIONS="-DZENTHA_SANITIZE=$sanitizer -DZENTHA_BUILD_BENCH=OFF"
source "$root/tools/setup.sh"
zentha_prepare_jack
jobs="${ZENTHA_SANITIZE_JOBS:-$(nproc)}"

logs="$ZENTHA_BUILD_DIR/sanitizer-logs"
rm -rf "$logs"
mkdir -p "$logs"
common="log_path=$logs/report:print_suppressions=1"
if [ "$sanitizer" = address ]; then
    export ASAN_OPTIONS="$common:detect_leaks=1:abort_on_error=0"
    export LSAN_OPTIONS="$common:suppressions=$root/tests/lsan.supp"
    export UBSAN_OPTIONS="$common:halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/ubsan.supp"
else
    export TSAN_OPTIONS="$common:halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/tsan.supp"
fi

# The build runs the test program to list its tests, under the same options.
cmake --build "$ZENTHA_BUILD_DIR" -j "$jobs"

status=0
start=$(date +%s)
xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --test-dir "$ZENTHA_BUILD_DIR" --output-on-failure -j "$jobs" 2>&1 | tee "$logs/suite.txt" || status=$?
echo "Suite under $sanitizer: $(( $(date +%s) - start )) s"

# A report names its sanitizer on its first line; a suppressed one is only counted.
reports=$(grep -l -E "ERROR: (Address|Leak)Sanitizer|WARNING: ThreadSanitizer|runtime error:" "$logs"/report.* 2>/dev/null || true)
for report in $reports; do
    echo "== $report"
    cat "$report"
done
# The leak checker's table of suppressions used (count, bytes, template) and ThreadSanitizer's
# list of matched suppressions (count, kind:template), at the end of a process's log.
# UndefinedBehaviorSanitizer counts none.
suppressed=$({ cat "$logs"/report.* 2>/dev/null || true; } | awk '
    /^Suppressions used:/ || /^ThreadSanitizer: Matched/ { table = 1; next }
    table && $1 == "count" { next }
    table && $1 ~ /^[0-9]+$/ { sum += $1; next }
    { table = 0 }
    END { print sum + 0 }')
undefined=$(grep -c "runtime error:" "$logs/suite.txt" || true)
echo "Reports suppressed: $suppressed; reports not suppressed: $(( $(echo "$reports" | grep -c . || true) + undefined ))"
[ -z "$reports" ] && [ "$undefined" = 0 ] || status=1
exit $status
