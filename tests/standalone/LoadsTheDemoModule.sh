#!/usr/bin/env bash
# Starts the standalone program in a fresh home on the current display and checks that it
# loads the demo module and its resource file without a dialog and without a failure.
set -euo pipefail
program="$1"

home="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT
# A runtime folder of its own, so that a copy of the program running elsewhere does not take it over.
mkdir -m 700 "$home/run"
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/run" "$program" >/dev/null 2>&1 &
pid=$!

logs="$home/.config/TavrenAudio/Zentha/Logs"
# Up to 50 s: a loaded machine starts the program slowly.
for _ in $(seq 1 250); do
    if grep -qs "Module library: " "$logs"/*.txt; then break; fi
    sleep 0.2
done

log="$(cat "$logs"/*.txt 2>/dev/null || true)"
echo "$log" | grep -q "Loading module from file: .*ZenthaDemoModule.resource" || { echo "no resource file line"; echo "$log"; exit 1; }
echo "$log" | grep -q "Module library: .*ZenthaDemoModule.so" || { echo "no module library line"; echo "$log"; exit 1; }
if echo "$log" | grep -E "not found|Locate the plugin|Failed to|does not match"; then
    echo "a failure line was logged"
    exit 1
fi
kill -0 "$pid" || { echo "the program did not keep running"; exit 1; }
echo "loaded the demo module"
