#!/usr/bin/env bash
# Builds everything and runs the whole test suite under a virtual display.
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"

zentha_prepare_jack

cmake --build "$ZENTHA_BUILD_DIR"
xvfb-run -a -s "-screen 0 1920x1080x24" \
    ctest --test-dir "$ZENTHA_BUILD_DIR" --output-on-failure -j "$(nproc)"
