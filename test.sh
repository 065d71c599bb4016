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

cmake --build "$ZENTHA_BUILD_DIR"
xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --test-dir "$ZENTHA_BUILD_DIR" --output-on-failure -j "$(nproc)"
