#!/usr/bin/env bash
# Install what is missing, build, and start tellurix.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/deps.sh"
exec "$BUILD_DIR/bin/tellurix" "$@"
