#!/usr/bin/env bash
# Runs the whole test suite several times under load, as a small or busy machine would run
# it: everything pinned to two cores, ctest running two and four times as many tests at once
# as there are cores, and a CPU hog on the same cores. No test is retried; the script stops
# at the first run that fails and names its failing tests.
#   tools/stress-tests.sh [runs]     runs: how many full runs (5)
# ZENTHA_STRESS_JOBS: the ctest -j values the runs take in turn ("8 4"); ZENTHA_STRESS_CORES:
# the cores to pin to ("0,1"). Each run's output is kept in the build folder's stress-logs.
set -euo pipefail

runs="${1:-5}"
cores="${ZENTHA_STRESS_CORES:-0,1}"
read -r -a jobs <<< "${ZENTHA_STRESS_JOBS:-8 4}"

source "$(dirname "$0")/setup.sh"
zentha_prepare_jack
cmake --build "$ZENTHA_BUILD_DIR"

logs="$ZENTHA_BUILD_DIR/stress-logs"
rm -rf "$logs"
mkdir -p "$logs"

# The hog shares the tests' cores for the whole session and ends with the script.
taskset -c "$cores" yes > /dev/null &
hog=$!
trap 'kill "$hog" 2>/dev/null || true' EXIT

for ((run = 1; run <= runs; ++run)); do
    j="${jobs[$(( (run - 1) % ${#jobs[@]} ))]}"
    log="$logs/run-$run.txt"
    echo "Run $run of $runs: cores $cores, ctest -j $j, a CPU hog beside it"
    start=$(date +%s)
    status=0
    taskset -c "$cores" xvfb-run -a -s "-screen 0 1920x1080x24" \
        ctest --test-dir "$ZENTHA_BUILD_DIR" --output-on-failure --no-tests=error -j "$j" > "$log" 2>&1 || status=$?
    seconds=$(( $(date +%s) - start ))
    summary=$(grep -E "tests passed, [0-9]+ tests failed out of" "$log" || echo "no summary")
    skipped=$(grep -E "\*\*\*Skipped" "$log" | sed -E 's/.*Test +#[0-9]+: ([^ ]+).*/\1/' | sort | tr '\n' ' ' || true)
    echo "Run $run: $summary; $seconds s; skipped: ${skipped:-none}"
    if [ "$status" -ne 0 ]; then
        echo "Run $run failed; its output: $log"
        echo "Failing tests:"
        sed -n '/The following tests FAILED:/,$p' "$log" | grep -E "^[[:space:]]+[0-9]+ - " || echo "    (none named; see the output)"
        exit 1
    fi
done
echo "All $runs runs passed"
