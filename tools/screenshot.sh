#!/usr/bin/env bash
# Screenshot of the tellurix main window under a virtual X server.
#
#   tools/screenshot.sh [--open PROJECT] [--tab N] [--no-splash] [--root] OUT.png
#
# Starts $BUILD_DIR/bin/tellurix (default build/) with a temporary settings
# folder, waits until its window is mapped, and saves the window (or, with
# --root, the whole screen) as OUT.png. --open loads a survey project (e.g.
# build/bin/data/demo1.tlx) first; --tab N selects tab N (0 to 6);
# --no-splash closes the start window. Without a DISPLAY the script runs
# itself under xvfb-run.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${BUILD_DIR:-$here/../build}
app="$build/bin/tellurix"

usage() { sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; }
refuse() { echo "screenshot: $1" >&2; usage >&2; exit 2; }

given=("$@")
args=()
root=0
out=""
while (($#)); do
    case $1 in
        --tab|--open) (($# >= 2)) || refuse "$1 needs a value"
                      args+=("$1" "$2"); shift 2 ;;
        --no-splash) args+=(--no-splash); shift ;;
        --root) root=1; shift ;;
        -h|--help) usage; exit 0 ;;
        -?*) refuse "unknown option $1" ;;
        *) [[ -z $out ]] || refuse "more than one OUT.png"
           out=$1; shift ;;
    esac
done
[[ -n $out ]] || refuse "no OUT.png"

if [[ -z ${DISPLAY:-} ]]; then
    exec xvfb-run -a -s "-screen 0 1280x900x24" "$0" "${given[@]}"
fi
[[ -x $app ]] || { echo "no program at $app (build first)" >&2; exit 1; }

config=$(mktemp -d)
runtime=$(mktemp -d)
trap 'rm -rf "$config" "$runtime"' EXIT

TELLURIX_CONFIG_DIR=$config XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb \
    "$app" --quit-after 20000 "${args[@]}" &
pid=$!

title="Tellurix 5.1"
mapped=0
for _ in $(seq 1 100); do                    # up to 10 s for the window to appear
    if xwininfo -root -tree 2>/dev/null | grep -q "\"$title\""; then
        mapped=1
        break
    fi
    sleep 0.1
done
if ((!mapped)); then
    kill "$pid" 2>/dev/null || true
    echo "the window \"$title\" did not appear" >&2
    exit 1
fi
sleep 1                                       # first paint

if ((root)); then
    import -window root "$out"
else
    import -window "$title" "$out"
fi
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
echo "$out: $(identify -format '%wx%h, %k colours' "$out")"
