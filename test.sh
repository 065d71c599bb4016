#!/usr/bin/env bash
# Builds everything and runs the whole test suite under a virtual display.
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"

# A real JACK server for the standalone program's audio test, installed without the
# question about realtime limits.
if ! dpkg-query -W -f='${Status}' jackd2 2>/dev/null | grep -q "install ok installed"; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "jackd2 jackd/tweak_rt_limits boolean false" | $sudo debconf-set-selections
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends jackd2
fi

# JACK keeps its servers' registry in shared memory. What a server that died left there
# makes every JACK client wait for it, so it is cleared while none of this user's servers runs.
if command -v pgrep >/dev/null && ! pgrep -x -u "$(id -u)" jackd >/dev/null; then
    find /dev/shm -maxdepth 1 -name 'jack*' -user "$(id -u)" -exec rm -rf {} + 2>/dev/null || true
fi

cmake --build "$ZENTHA_BUILD_DIR"
xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --test-dir "$ZENTHA_BUILD_DIR" --output-on-failure -j "$(nproc)"
