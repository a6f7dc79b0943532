#!/usr/bin/env bash
# Starts tessel.exe under Wine on a private virtual display, checks that the main window appears
# with its title, and saves a picture of it.
#   wine_main_window.sh BUILD_BIN/tessel.exe OUT.png
# The program runs from a copy of its folder (DLLs, plugins, data), as a user's unzipped package does.
set -euo pipefail
exe=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)

XD_WORK=$(mktemp -d)
# shellcheck source=tests/e2e/xdriver.sh
source "$here/xdriver.sh"
cleanup()
{
    # The program first, reaped quietly; the Wine server's kill would leave the shell a "Killed" job.
    xd_cleanup
    wineserver -k 2>/dev/null || true
    rm -rf "$XD_WORK"
}
trap cleanup EXIT

XD_TOOLS+=(wine wineserver)
absent=$(xd_missing_tools)
if [[ -n "$absent" ]]; then
    echo "skipped: missing $absent" >&2
    exit 77
fi

folder=$XD_WORK/Tessel
mkdir -p "$folder"
bin=$(dirname "$exe")
cp "$exe" "$bin"/*.dll "$folder/"
for dir in platforms styles imageformats LANGUAGE CAT_EnOcean MASTER; do
    [[ -d "$bin/$dir" ]] && cp -r "$bin/$dir" "$folder/"
done

xd_start_display
export WINEDEBUG=-all
# A Wine server left from the tests (started without a display) would keep the new program's
# windows off this display: start from a fresh one.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
(cd "$folder" && exec wine "$folder/$(basename "$exe")") >"$XD_WORK/wine.log" 2>&1 &
XD_APP_PID=$!
if ! main=$(xd_wait_window '^Korvan - Configurator VUV4710' 120); then
    cat "$XD_WORK/wine.log" >&2
    exit 1
fi
echo "main window: $(xdotool getwindowname "$main")"
sleep 2
mkdir -p "$(dirname "$out")"
xd_shot "$main" "$out"
echo "picture: $out"
