#!/usr/bin/env bash
# Install what is missing, build, and start tellurix.
#   tools/run.sh [TELLURIX OPTIONS...]    the options go to tellurix, which
#                                         refuses those it does not know
#                                         (build/bin/tellurix --help lists them)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/script_args.sh"
for word in "$@"; do
    [[ $word == -h || $word == --help ]] && { script_usage; exit 0; }
done
source "$(dirname "${BASH_SOURCE[0]}")/deps.sh"
exec "$BUILD_DIR/bin/tellurix" "$@"
