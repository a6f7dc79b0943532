# shellcheck shell=bash
# Drives the real tessel on a virtual X display as a user would: a private Xvfb, windows found by
# their titles, clicks and keys at the controls' positions inside a window. Sourced by the
# end-to-end test and by scripts/screenshots; the caller sets XD_WORK (a scratch folder).
#
# Positions are client coordinates of a window; a negative x or y counts from its right or bottom
# edge, so that buttons anchored to a corner are reached whatever the window's size.

XD_TOOLS=(Xvfb xdotool xclip)
XD_XVFB_PID=
XD_APP_PID=
# What runs the program: nothing for a native one, (wine) for the Windows package.
XD_RUNNER=()

# Prints the tools that are missing, one line; nothing when all are there.
xd_missing_tools()
{
    local missing=() tool
    for tool in "${XD_TOOLS[@]}"; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    echo "${missing[*]}"
}

# Starts Xvfb on a display number of its own choosing (parallel runs never collide) and exports
# DISPLAY. The screen is fixed, so that windows land at the same places on every run: 1280x1024, or
# the size given (WIDTHxHEIGHT).
xd_start_display()
{
    local fdfile="$XD_WORK/display" size=${1:-1280x1024} i
    rm -f "$fdfile"
    Xvfb -displayfd 9 -screen 0 "${size}x24" -nolisten tcp 9>"$fdfile" >"$XD_WORK/xvfb.log" 2>&1 &
    XD_XVFB_PID=$!
    for ((i = 0; i < 100; i++)); do
        if [[ -s "$fdfile" ]]; then
            DISPLAY=":$(tr -d '[:space:]' <"$fdfile")"
            export DISPLAY
            return 0
        fi
        kill -0 "$XD_XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    echo "Xvfb did not start:" >&2
    cat "$XD_WORK/xvfb.log" >&2
    return 1
}

# Ends the display, so that another can start in its place.
xd_stop_display()
{
    if [[ -n "$XD_XVFB_PID" ]]; then
        kill "$XD_XVFB_PID" 2>/dev/null || true
        wait "$XD_XVFB_PID" 2>/dev/null || true
        XD_XVFB_PID=
    fi
}

# Ends what this run started: the program (if still running) and the display.
xd_cleanup()
{
    if [[ -n "$XD_APP_PID" ]] && kill -0 "$XD_APP_PID" 2>/dev/null; then
        kill "$XD_APP_PID" 2>/dev/null || true
        wait "$XD_APP_PID" 2>/dev/null || true
    fi
    if [[ -n "$XD_XVFB_PID" ]]; then
        kill "$XD_XVFB_PID" 2>/dev/null || true
        wait "$XD_XVFB_PID" 2>/dev/null || true
    fi
}

# A program folder as tessel expects it: the executable with LANGUAGE, CAT_EnOcean and MASTER beside
# it. The executable is copied, not linked: the program folder is where /proc/self/exe points,
# and that resolves links back into the build folder.
xd_program_folder()
{
    local dest=$1 tessel=$2 data
    data=$(dirname "$tessel")
    mkdir -p "$dest"
    cp "$tessel" "$dest/"
    cp -r "$data/LANGUAGE" "$data/CAT_EnOcean" "$data/MASTER" "$dest/"
}

# Starts the program on the display. With XD_ISOLATE=1 it runs in a network namespace of its own
# whose only interface is loopback, so that no echo request can leave the machine, whatever the
# address boxes hold.
xd_start_program()
{
    local program=$1
    local -a prefix=()
    if [[ "${XD_ISOLATE:-0}" == 1 ]]; then
        # shellcheck disable=SC2016 # "$0" belongs to the inner shell
        prefix=("${XD_UNSHARE[@]}" sh -c 'ip link set lo up && exec "$0" "$@"')
    fi
    # The X keyboard library calls strndup on a counted buffer without a terminating zero, which
    # is correct C but what AddressSanitizer's strict string checks report; the later setting wins.
    local asan=${ASAN_OPTIONS:-}
    [[ -n "$asan" ]] && asan+=":strict_string_checks=0"
    ASAN_OPTIONS=$asan QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$XD_WORK/runtime" XDG_CONFIG_HOME="$XD_WORK/config" \
        XDG_CACHE_HOME="$XD_WORK/cache" "${prefix[@]}" "${XD_RUNNER[@]}" "$program" >"$XD_WORK/program.log" 2>&1 &
    XD_APP_PID=$!
}

# Sets XD_ISOLATE=1 and XD_UNSHARE when a loopback-only network namespace can be made here.
xd_probe_isolation()
{
    XD_ISOLATE=0
    XD_UNSHARE=(unshare --net)
    [[ $(id -u) -ne 0 ]] && XD_UNSHARE+=(--map-root-user)
    if command -v unshare >/dev/null 2>&1 && command -v ip >/dev/null 2>&1 &&
        "${XD_UNSHARE[@]}" sh -c 'ip link set lo up' >/dev/null 2>&1; then
        XD_ISOLATE=1
    fi
}

# The visible windows, one "id title" a line: what a failure report shows.
xd_windows()
{
    local id
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        echo "  $id $(xdotool getwindowname "$id" 2>/dev/null)"
    done
}

# Prints the id of the visible window whose title matches the regular expression, waiting for it.
xd_wait_window()
{
    local pattern=$1 seconds=${2:-30} id
    id=$(timeout "$seconds" xdotool search --sync --onlyvisible --limit 1 --name "$pattern" 2>/dev/null | head -n 1)
    if [[ -z "$id" ]]; then
        echo "no window titled /$pattern/ within ${seconds}s; visible windows:" >&2
        xd_windows >&2
        return 1
    fi
    # Let the window finish its first paint and take the focus before input arrives.
    sleep 0.3
    echo "$id"
}

# Waits until the window is no longer shown (a modal window closed by OK or Cancel).
xd_wait_gone()
{
    local id=$1 seconds=${2:-30} i
    for ((i = 0; i < seconds * 10; i++)); do
        xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$id" || return 0
        sleep 0.1
    done
    echo "window $id ($(xdotool getwindowname "$id" 2>/dev/null)) is still open; visible windows:" >&2
    xd_windows >&2
    return 1
}

# Client point of a window; negative coordinates count from the right or bottom edge.
xd_point()
{
    local id=$1 x=$2 y=$3 WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$id" | grep -E '^(WIDTH|HEIGHT)=')"
    ((x < 0)) && x=$((WIDTH + x))
    ((y < 0)) && y=$((HEIGHT + y))
    echo "$x $y"
}

xd_click()
{
    local id=$1 point
    point=$(xd_point "$id" "$2" "$3")
    # shellcheck disable=SC2086 # the point is two words on purpose
    xdotool mousemove --window "$id" $point click 1
    sleep 0.15
}

# Clicks an edit box, replaces its whole text by typing, as a user with Ctrl+A does.
xd_fill()
{
    xd_click "$1" "$2" "$3"
    xdotool key ctrl+a type --delay 20 "$4"
}

# The whole text of the edit box under the point, read back through the X selection that
# selecting it fills: what the box really holds, not what was meant to be typed. A program under
# Wine fills no X selection by selecting; it copies, and Wine hands the clipboard to X.
xd_box_text()
{
    xd_click "$1" "$2" "$3"
    if ((${#XD_RUNNER[@]} > 0)); then
        xdotool key ctrl+a ctrl+c
        sleep 0.3
        timeout 5 xclip -o -selection clipboard 2>/dev/null || true
    else
        xdotool key ctrl+a
        sleep 0.2
        timeout 5 xclip -o -selection primary 2>/dev/null || true
    fi
}

# Opens a drop-down list and chooses the first item that starts with the text (type-ahead).
xd_pick()
{
    xd_click "$1" "$2" "$3"
    sleep 0.3
    xdotool type --delay 20 "$4"
    xdotool key Return
    sleep 0.2
}

# Saves a picture of one window (or of the whole screen with "root").
xd_shot()
{
    local id=$1 file=$2
    if [[ "$id" == root ]]; then
        import -window root "$file"
    else
        import -window "$id" "$file"
    fi
}
