#!/usr/bin/env bash
# Runs the real setup program on a virtual display (Xvfb): installs the client from a medium
# made by scripts/make-medium.sh into a temporary home, removes it again with the installed
# uninstaller, and takes a screenshot of every page on the way.
#
#   scripts/wizard-screenshots.sh [<build folder> [<screenshot folder>]]
#
# Defaults: build-dev and <build folder>/wizard-screenshots. Everything the run writes (the
# medium, the home with the installed client, the machine-wide store, the temporary folder)
# lies in <build folder>/wizard-demo. Needs xvfb-run, xdotool and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${PELKO_SHOTS_STAGE:-}" != run ]; then
    build=${1:-build-dev}
    shots=${2:-$build/wizard-screenshots}
    for tool in xvfb-run xdotool import convert; do
        if ! command -v "$tool" >/dev/null; then
            echo "wizard-screenshots: $tool is missing (packages xvfb, xdotool, imagemagick)" >&2
            exit 1
        fi
    done
    cmake --build "$build" --target setup tavrinpelko -- -j2
    work=$build/wizard-demo
    rm -rf "$work"
    mkdir -p "$work/home" "$work/tmp" "$shots"
    rm -f "$shots"/*.png
    scripts/make-medium.sh "$build" "$work/medium"
    scripts/make-medium.sh --with-erp --with-database "$build" "$work/medium-kalvus"
    work=$(cd "$work" && pwd)
    shots=$(cd "$shots" && pwd)
    export PELKO_SHOTS_STAGE=run PELKO_SHOTS_WORK=$work PELKO_SHOTS_DIR=$shots
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0"
fi

work=$PELKO_SHOTS_WORK
shots=$PELKO_SHOTS_DIR
# The run's own home, machine-wide store and temporary folder: nothing of the user's is touched.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config PELKO_MACHINE_STORE=$work/machine
export TMPDIR=$work/tmp LANG=de_DE.UTF-8 LANGUAGE=de_DE
target=$HOME/Orvanta/TavrinPelko
window=""
program=""

fail() {
    echo "wizard-screenshots: $*" >&2
    [ -n "$program" ] && kill "$program" 2>/dev/null
    exit 1
}

# Waits for the window with this title and gives it the keyboard.
find_window() {
    window=$(timeout 20 xdotool search --sync --name "^$1\$" | head -1) ||
        fail "no window \"$1\""
    sleep 0.5
    xdotool windowfocus --sync "$window"
}

# A screenshot of the screen, cut to the wizard's window.
shot() {
    sleep 0.7
    local geometry x y w h
    geometry=$(xdotool getwindowgeometry --shell "$window")
    x=$(sed -n 's/^X=//p' <<<"$geometry")
    y=$(sed -n 's/^Y=//p' <<<"$geometry")
    w=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
    h=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$shots/$1.png"
    echo "  $shots/$1.png"
}

# Clicks at a place of the window (the wizard's pages have a fixed layout at 640 x 480).
click_at() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 0.2
}

keys() {
    for key in "$@"; do
        xdotool key --clearmodifiers "$key"
        sleep 0.2
    done
}

# Waits for the program to end by itself (the finished wizard closes after 5 seconds).
wait_end() {
    for _ in $(seq 100); do
        kill -0 "$program" 2>/dev/null || { wait "$program" 2>/dev/null || true; program=""; return; }
        sleep 0.1
    done
    fail "the setup did not end by itself"
}

echo "Installing from $work/medium into $target"
"$work/medium/setup" >"$work/setup.log" 2>&1 &
program=$!
find_window "Installation von Tavrin pelko"
shot 01-begruessung
keys alt+w
shot 02-lizenz
# "Ja, ich stimme den Lizenzvereinbarungen zu."
click_at 24 386
shot 03-lizenz-angenommen
keys alt+w
shot 04-verzeichnis
# Not started afterwards, so that the setup shows its result.
# "Tavrin pelko nach der Installation ausführen"
click_at 157 412
shot 05-verzeichnis-ohne-start
keys alt+w
shot 06-installiert
wait_end
[ -x "$target/bin/tavrinpelko" ] || fail "the client was not installed in $target"
[ -x "$target/bin/uninstall" ] || fail "the uninstaller was not installed"

echo "Removing $target with its uninstaller"
"$target/bin/uninstall" >"$work/uninstall.log" 2>&1 ||
    fail "the uninstaller did not relaunch itself"
find_window "Deinstallation von Tavrin pelko"
program=$(xdotool getwindowpid "$window")
shot 07-deinstallation-begruessung
keys alt+w
shot 08-deinstalliert
wait_end
[ ! -e "$target" ] || fail "$target is still there"

echo "The pages of a medium with Kalvus and MySQL (cancelled before installing)"
"$work/medium-kalvus/setup" >"$work/setup-kalvus.log" 2>&1 &
program=$!
find_window "Installation von Kalvus"
shot 09-kalvus-begruessung
keys alt+w
click_at 24 386
shot 10-kalvus-lizenz
keys alt+w
shot 11-kalvus-verzeichnis
keys alt+w
click_at 24 386
keys alt+w
shot 12-mysql-verzeichnis
keys alt+w
shot 13-tavrinpelko-lizenz
keys alt+a
wait_end
[ ! -e "$HOME/Orvanta/Kalvus" ] || fail "the cancelled setup installed Kalvus"
echo "Installed and removed again; screenshots in $shots"
