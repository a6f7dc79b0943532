#!/usr/bin/env bash
# tessel-cli.exe monitor under Wine on a pseudo-terminal that plays a USB gateway
# (radio_standin.py): the Windows serial line (opening, the stick's answers, reads that wake the
# event loop) checked without hardware. Wine takes the terminal as a COM port through a link in its
# dosdevices folder.
#   wine_serial.sh BUILD_BIN/tessel-cli.exe
set -euo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in wine python3 timeout; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: missing $tool" >&2
        exit 77
    fi
done

work=$(mktemp -d)
prefix=${WINEPREFIX:-$HOME/.wine}
port=COM42
link=$prefix/dosdevices/${port,,}
standin=
cleanup()
{
    [[ -n "$standin" ]] && kill "$standin" 2>/dev/null && wait "$standin" 2>/dev/null
    rm -f "$link"
    rm -rf "$work"
}
trap cleanup EXIT

python3 "$here/radio_standin.py" "$work/pty" 60 &
standin=$!
for _ in $(seq 50); do
    [[ -s "$work/pty" ]] && break
    sleep 0.1
done
[[ -s "$work/pty" ]] || { echo "the stand-in gateway did not start" >&2; exit 1; }
mkdir -p "$prefix/dosdevices"
ln -sfn "$(cat "$work/pty")" "$link"

status=0
(cd "$(dirname "$exe")" && WINEDEBUG=-all timeout 60 wine "$(basename "$exe")" monitor --port "$port" \
    --count 3 --seconds 30) >"$work/out" 2>"$work/err" || status=$?
fail()
{
    echo "FAILED: $1 (exit $status)" >&2
    echo "--- stdout" >&2
    cat "$work/out" >&2
    echo "--- stderr" >&2
    grep -v '^0x' "$work/err" >&2 || true
    exit 1
}
[[ $status -eq 0 ]] || fail "monitor did not end by itself"
grep -q '^stick: GATEWAYCTRL 2.11.1.0' "$work/err" || fail "the stick's version was not read"
grep -q '4BS teach-in: A5-02-05' "$work/out" || fail "the teach-in telegram was not decoded"
[[ $(grep -c ' dBm ' "$work/out") -eq 3 ]] || fail "not three telegrams"
echo "PASSED: tessel-cli.exe read the stand-in gateway through $port under Wine."
