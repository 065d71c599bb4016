#!/usr/bin/env bash
# Builds the standalone instrument and starts it with the demo module.
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"

cmake --build "$ZENTHA_BUILD_DIR" --target ZenthaShell_Standalone
exec "$ZENTHA_BUILD_DIR/plugin/ZenthaShell_artefacts/$ZENTHA_BUILD_TYPE/Standalone/Zentha" "$@"
