#!/usr/bin/env bash
# Checks of the installed program, driven by CTest (tests/install/CMakeLists.txt):
#   check_install.sh stage   install the build into $STAGE with DESTDIR (prefix /usr)
#   check_install.sh layout  every installed file where the desktop looks for it, valid, runnable
#   check_install.sh deb     the Debian package: contents, dependencies, installable
#   check_install.sh cli     velmora's command line without a display
#   check_install.sh window  the installed program's window on an X server: matched to its entry
# Settings come from the environment: BUILD_DIR, STAGE, APP_ID, VERSION, VELMORA (the built program).
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# expect_file PATH...: each must be a regular file.
expect_file() {
    local path
    for path in "$@"; do
        [ -f "$path" ] || fail "missing $path"
    done
}

# expect_line FILE LINE: FILE holds LINE exactly, as a whole line.
expect_line() {
    grep -qxF -- "$2" "$1" || fail "$1 lacks the line '$2'"
}

# expect_options_documented PAGE HELP-TEXT: every --option of the usage text appears in the page.
expect_options_documented() {
    local page=$1 help=$2 option
    local options
    options=$(grep -oE -- '(^|[[( ])--[a-z][a-z-]*' <<<"$help" | grep -oE -- '--[a-z-]+' | sort -u)
    [ -n "$options" ] || fail "no options found in the usage text"
    for option in $options; do
        grep -qF -- "\\-\\-${option#--}" "$page" || fail "$page does not describe $option"
    done
}

usr="$STAGE/usr"

stage() {
    rm -rf "$STAGE"
    DESTDIR="$STAGE" cmake --install "$BUILD_DIR" --prefix /usr >/dev/null
}

layout() {
    local desktop="$usr/share/applications/$APP_ID.desktop"
    local metainfo="$usr/share/metainfo/$APP_ID.metainfo.xml"
    expect_file "$usr/bin/velmora" "$usr/bin/velmora-render" "$desktop" "$metainfo" \
        "$usr/share/icons/hicolor/scalable/apps/$APP_ID.svg" \
        "$usr/share/man/man1/velmora.1" "$usr/share/man/man1/velmora-render.1" \
        "$usr/share/velmora/help/Velmora/help.html"
    local program
    for program in velmora velmora-render; do
        [ -x "$usr/bin/$program" ] || fail "$program is not executable"
    done

    desktop-file-validate "$desktop" || fail "desktop-file-validate: $desktop"
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate: $metainfo"
    # The entry starts the installed program, under its icon, in the Audio menu, in both languages.
    expect_line "$desktop" "Exec=velmora"
    expect_line "$desktop" "Icon=$APP_ID"
    expect_line "$desktop" "Categories=AudioVideo;Audio;Midi;"
    grep -qE '^Name\[ja\]=.+' "$desktop" || fail "no Japanese name"
    grep -qE '^Comment\[ja\]=.+' "$desktop" || fail "no Japanese comment"
    grep -qF "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo" ||
        fail "metainfo does not launch $APP_ID.desktop"

    # The manual pages format without warnings and describe every option of the usage texts.
    local page
    for page in velmora velmora-render; do
        local warnings
        warnings=$(groff -man -ww -z "$usr/share/man/man1/$page.1" 2>&1)
        [ -z "$warnings" ] || fail "groff warns on $page.1: $warnings"
    done
    local render_help velmora_help
    render_help=$("$usr/bin/velmora-render" --help) || fail "installed velmora-render --help failed"
    grep -q '^usage: velmora-render' <<<"$render_help" || fail "velmora-render --help prints no usage"
    expect_options_documented "$usr/share/man/man1/velmora-render.1" "$render_help"
    velmora_help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/velmora" --help) ||
        fail "installed velmora --help failed"
    expect_options_documented "$usr/share/man/man1/velmora.1" "$velmora_help"
}

deb() {
    package_dir=$(mktemp -d)
    trap 'rm -rf "$package_dir"' EXIT
    cpack -G DEB -B "$package_dir" --config "$BUILD_DIR/CPackConfig.cmake" >/dev/null
    local package="$package_dir/velmora_${VERSION}_amd64.deb"
    expect_file "$package"

    local info contents
    info=$(dpkg-deb --info "$package")
    grep -qxF " Package: velmora" <<<"$info" || fail "package name"
    grep -qxF " Version: $VERSION" <<<"$info" || fail "package version"
    local depends names
    depends=$(grep '^ Depends:' <<<"$info") || fail "no dependencies"
    # The package names alone, one a line, without versions.
    names=$(tr ',' '\n' <<<"${depends#*:}" | awk '{print $1}')
    # From dpkg-shlibdeps (the libraries the programs link), and those named by hand: the font for
    # the Japanese texts and the icon theme the icon is installed into.
    local wanted
    for wanted in libqt6widgets6 libqt6svg6 librtaudio6 libstdc++6 fonts-noto-cjk hicolor-icon-theme; do
        grep -qxF -- "$wanted" <<<"$names" || fail "Depends lacks $wanted: $depends"
    done

    contents=$(dpkg-deb --contents "$package" | awk '{print $6}')
    for wanted in ./usr/bin/velmora ./usr/bin/velmora-render \
        "./usr/share/applications/$APP_ID.desktop" "./usr/share/metainfo/$APP_ID.metainfo.xml" \
        "./usr/share/icons/hicolor/scalable/apps/$APP_ID.svg" \
        ./usr/share/man/man1/velmora.1 ./usr/share/man/man1/velmora-render.1 \
        ./usr/share/velmora/help/Velmora/help.html; do
        grep -qxF -- "$wanted" <<<"$contents" || fail "package lacks $wanted"
    done

    # apt resolves every dependency from what this machine has or knows.
    local simulated
    simulated=$(apt-get install --simulate "$package" 2>&1) || fail "apt-get --simulate: $simulated"
    # (A machine that has this very package installed already has nothing to do.)
    grep -qE '^Inst velmora |^velmora is already the newest version' <<<"$simulated" ||
        fail "apt-get would not install velmora: $simulated"
}

cli() {
    local out err status
    # Without any display, --version and --help print and succeed.
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$VELMORA" --version) ||
        fail "--version exit status $?"
    [ "$out" = "velmora $VERSION" ] || fail "--version printed '$out'"
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$VELMORA" -v)
    [ "$out" = "velmora $VERSION" ] || fail "-v printed '$out'"
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$VELMORA" --help) || fail "--help failed"
    grep -q '^Usage: .*velmora \[options\]' <<<"$out" || fail "--help printed no usage: $out"

    # Refused command lines: exit 2, the problem and the usage on stderr, nothing on stdout.
    local -a refused=("--bogus" "-x" "stray" "--platform" "--version=3")
    local args
    # One argument each.
    for args in "${refused[@]}"; do
        status=0
        err=$(env -u DISPLAY -u WAYLAND_DISPLAY "$VELMORA" "$args" 2>&1 >/dev/null) || status=$?
        [ "$status" -eq 2 ] || fail "'$args' exit status $status"
        grep -q '^velmora: ' <<<"$err" || fail "'$args' gave no reason: $err"
        grep -q '^Usage: ' <<<"$err" || fail "'$args' gave no usage: $err"
        out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$VELMORA" "$args" 2>/dev/null) || true
        [ -z "$out" ] || fail "'$args' printed on stdout: $out"
    done

    # Qt's own options pass the parser and reach the display check (exit 1 without a display).
    status=0
    err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$VELMORA" -platform xcb -style fusion 2>&1) ||
        status=$?
    [ "$status" -eq 1 ] || fail "Qt options: exit status $status ($err)"
    grep -q 'no display' <<<"$err" || fail "Qt options: $err"
}

# Stops what window() started, by process id.
stop_window_test() {
    local pid
    for pid in ${velmora_pid:-} ${xvfb_pid:-}; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$window_dir"
}

window() {
    window_dir=$(mktemp -d)
    trap stop_window_test EXIT
    mkdir -m 700 "$window_dir/home" "$window_dir/run"

    # An X server of its own on a free display, whose number it writes to the file once ready.
    local display_fd
    exec {display_fd}>"$window_dir/display"
    Xvfb -displayfd "$display_fd" -nolisten tcp -screen 0 1024x768x24 >"$window_dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local tries
    for ((tries = 0; tries < 300; tries++)); do
        [ -s "$window_dir/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb ended: $(cat "$window_dir/xvfb.log")"
        sleep 0.1
    done
    local display
    display=":$(head -n 1 "$window_dir/display")"
    [ "$display" != ":" ] || fail "Xvfb gave no display"

    # The installed program, a fresh user without sound, its data found where the package puts it.
    env -i PATH="$PATH" HOME="$window_dir/home" XDG_RUNTIME_DIR="$window_dir/run" DISPLAY="$display" \
        XDG_DATA_DIRS="$usr/share:/usr/share" JACK_NO_START_SERVER=1 \
        "$usr/bin/velmora" >"$window_dir/velmora.log" 2>&1 &
    velmora_pid=$!
    local window
    window=$(DISPLAY="$display" timeout 60 xdotool search --sync --onlyvisible --name '^Velmora$' | head -n 1) ||
        true
    [ -n "$window" ] || fail "no Velmora window: $(cat "$window_dir/velmora.log")"

    # Desktops on X11 match the window to its menu entry by WM_CLASS and the entry's StartupWMClass.
    local wm_class startup_class
    wm_class=$(DISPLAY="$display" xprop -id "$window" WM_CLASS)
    startup_class=$(sed -n 's/^StartupWMClass=//p' "$usr/share/applications/$APP_ID.desktop")
    [ -n "$startup_class" ] || fail "the desktop entry names no StartupWMClass"
    grep -qF "\"$startup_class\"" <<<"$wm_class" || fail "window $wm_class, entry StartupWMClass=$startup_class"
    local icon
    icon=$(DISPLAY="$display" xprop -id "$window" _NET_WM_ICON)
    grep -q 'Icon (' <<<"$icon" || fail "the window has no icon"
}

case "${1:-}" in
stage | layout | deb | cli | window) "$1" ;;
*)
    echo "usage: $0 stage|layout|deb|cli|window" >&2
    exit 2
    ;;
esac
