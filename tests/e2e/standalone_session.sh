# Shared by the end-to-end test and the screenshot script (sourced, not run): starts a private
# X server and the standalone app with a temporary home folder, finds the app's window, and
# cleans everything up on exit.
#
# After start_session APP: $DISPLAY points at the private server, $session_dir is the temporary
# folder (HOME and XDG_CONFIG_HOME live inside it), $app_window is the main window's X id.

session_dir=""
xvfb_pid=""
app_pid=""
app_window=""
e2e_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

fail() {
    echo "FAIL: $*" >&2
    if [ -n "$session_dir" ] && [ -s "$session_dir/app.log" ]; then
        echo "--- app output ---" >&2
        tail -n 40 "$session_dir/app.log" >&2
    fi
    exit 1
}

end_session() {
    if [ -n "$app_pid" ]; then
        kill "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    if [ -n "$session_dir" ]; then
        rm -rf "$session_dir"
    fi
}

# wait_until SECONDS COMMAND...: runs COMMAND every 0.2 s until it succeeds; false on timeout.
wait_until() {
    local deadline=$(( $(date +%s) + $1 ))
    shift
    until "$@" >/dev/null 2>&1; do
        [ "$(date +%s)" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}

require_tools() {
    local tool
    for tool in Xvfb xdotool xwininfo xprop import convert identify python3; do
        command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
    done
}

find_app_window() {
    app_window="$(xdotool search --onlyvisible --name '^VEXOLOT$' 2>/dev/null | head -n 1)"
    [ -n "$app_window" ]
}

start_session() {
    local app="$1"
    [ -x "$app" ] || fail "no standalone app at $app (build the VEXOLOT_Standalone target first)"
    require_tools

    session_dir="$(mktemp -d "${TMPDIR:-/tmp}/vexolot-e2e.XXXXXX")"
    trap end_session EXIT
    export HOME="$session_dir/home"
    export XDG_CONFIG_HOME="$HOME/.config"
    mkdir -p "$XDG_CONFIG_HOME"

    # -displayfd picks a free display number and reports it once the server accepts clients;
    # -noreset keeps the atoms below when their client disconnects.
    Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$session_dir/display" 2>"$session_dir/xvfb.log" &
    xvfb_pid=$!
    wait_until 20 test -s "$session_dir/display" || fail "Xvfb did not start"
    export DISPLAY=":$(head -n 1 "$session_dir/display")"
    unset WAYLAND_DISPLAY

    # Without a window manager the server lacks the window-manager atoms that JUCE looks up but
    # does not create; a window created with a missing atom fails with BadAtom. Intern them.
    xprop -root -f VEXOLOT_E2E_ATOMS 32a -set VEXOLOT_E2E_ATOMS \
        "WM_PROTOCOLS,WM_TAKE_FOCUS,WM_DELETE_WINDOW,_NET_WM_PING,WM_CHANGE_STATE,WM_STATE,_NET_WM_WINDOW_TYPE,_NET_WM_WINDOW_TYPE_NORMAL,_NET_WM_WINDOW_TYPE_COMBO,_NET_WM_STATE,_NET_WM_STATE_HIDDEN" \
        || fail "could not prepare the X server"

    "$app" >"$session_dir/app.log" 2>&1 &
    app_pid=$!
    wait_until 60 find_app_window || fail "the VEXOLOT window did not appear"
    # Let the editor open, resize its window and paint.
    sleep 2
    kill -0 "$app_pid" 2>/dev/null || fail "the app exited"
}

# window_size: prints "width height" of the app's window.
window_size() {
    xwininfo -id "$app_window" | awk '/^ +Width:/ { w = $2 } /^ +Height:/ { h = $2 } END { print w, h }'
}

# screenshot FILE: the app's window as a PNG.
screenshot() {
    import -window "$app_window" "$1" || fail "screenshot failed"
}

# editor_area FILE: prints "x y width height" of the editor inside a window screenshot.
editor_area() {
    python3 "$e2e_dir/editor_area.py" "$1"
}
