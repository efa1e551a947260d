#!/usr/bin/env bash
# Installs the Debian packages into this machine the way a user does (apt install ./x.deb),
# starts the installed client offscreen with --version and the installed server as its own
# user on a loopback address, checks a customer's log-on against it, and removes the
# packages again: the user's settings and the server's database must survive the removal;
# purging the server then deletes its database. Needs root on Debian; anything else is
# skipped with a message.
#
#   scripts/package-check.sh [<build folder>]      (default build/, built by package.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -ne 0 ]; then
    echo "package-check: skipped, it installs packages into this machine and needs root."
    exit 0
fi
if [ ! -r /etc/debian_version ] || ! command -v apt-get >/dev/null; then
    echo "package-check: skipped, this is no Debian system."
    exit 0
fi
for package in tavrinpelko tavrin-shopserver; do
    if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
        echo "package-check: skipped, $package is installed on this machine already;" \
            "the check would remove it."
        exit 0
    fi
done

build=${1:-build}
scripts/package.sh "$build" >/dev/null
client_deb=$(ls "$PWD/$build"/packages/tavrinpelko_*.deb)
server_deb=$(ls "$PWD/$build"/packages/tavrin-shopserver_*.deb)

work=$(mktemp -d)
server_pid=""
cleanup() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
    # Whatever happened, the machine is left without the packages.
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq tavrinpelko tavrin-shopserver \
        >/dev/null 2>&1 || true
}
trap cleanup EXIT
fail() {
    echo "package-check: $*" >&2
    exit 1
}

echo "package-check: installing $(basename "$client_deb") and $(basename "$server_deb")"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$client_deb" "$server_deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log"; fail "apt-get install failed"; }

# The client: its files where the desktop finds them, and --version without a display.
for file in /usr/bin/tavrinpelko /usr/share/applications/tavrinpelko.desktop \
    /usr/share/metainfo/de.orvanta.tavrinpelko.metainfo.xml \
    /usr/share/icons/hicolor/48x48/apps/tavrinpelko.png \
    /usr/lib/tavrinpelko/images/tavrin.png /usr/lib/tavrinpelko/bin/translations/pelko_en_US.qm; do
    [ -e "$file" ] || fail "$file is missing"
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate /usr/share/applications/tavrinpelko.desktop || fail "invalid desktop entry"
fi
version=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen HOME="$work" \
    /usr/bin/tavrinpelko --version) || fail "the installed client does not start"
grep -q "tavrinpelko" <<<"$version" || fail "unexpected version text: $version"
echo "package-check: installed client answers: $version"

# The server: its user, its folder and unit, and an administered customer logging on.
getent passwd tavrin-shopserver >/dev/null || fail "the system user was not created"
[ "$(stat -c %U /var/lib/tavrin-shopserver)" = tavrin-shopserver ] ||
    fail "/var/lib/tavrin-shopserver does not belong to the server's user"
[ -f /usr/lib/systemd/system/tavrin-shopserver.service ] || fail "the systemd unit is missing"
if command -v systemd-analyze >/dev/null; then
    systemd-analyze verify /usr/lib/systemd/system/tavrin-shopserver.service 2>"$work/verify.log" ||
        { cat "$work/verify.log"; fail "the systemd unit does not verify"; }
fi
database=/var/lib/tavrin-shopserver/shop.sqlite
# setpriv changes the user and executes the program in the same process (started directly
# below, so that $! is the server itself).
as_server() {
    setpriv --reuid=tavrin-shopserver --regid=tavrin-shopserver --init-groups \
        --reset-env "$@"
}
printf 'paket-pruefung\n' | as_server /usr/bin/tavrin-shopserver --database "$database" \
    customer-add 77001 "Paketprüfung" >/dev/null || fail "customer-add failed"

address=127.0.0.1
port=18228
setpriv --reuid=tavrin-shopserver --regid=tavrin-shopserver --init-groups --reset-env \
    /usr/bin/tavrin-shopserver --database "$database" --address "$address" --port "$port" \
    >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
    grep -q "bereit auf" "$work/server.log" && break
    kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.log" >&2; fail "the installed server ended"; }
    sleep 0.1
done
grep -q "bereit auf" "$work/server.log" || fail "the installed server did not come up"
envelope() {
    printf '<?xml version="1.0" encoding="UTF-8"?><tavrin client="pelko" username="%s" password="%s"><content value=""/></tavrin>' "$1" "$2"
}
answer=$(envelope 77001 paket-pruefung | curl -s --max-time 20 --data-binary @- \
    -H 'Content-Type: text/xml' "http://$address:$port/config")
grep -q "config" <<<"$answer" || fail "the customer's log-on failed: $answer"
grep -q 'errormessage="[^"]' <<<"$answer" && fail "the log-on answered an error: $answer"
answer=$(envelope 77001 falsch | curl -s --max-time 20 --data-binary @- "http://$address:$port/config")
grep -q 'errormessage="[^"]' <<<"$answer" || fail "a wrong password was accepted"
kill "$server_pid"
wait "$server_pid" 2>/dev/null || true
server_pid=""
echo "package-check: installed server ran as its user; the administered customer logged on"

# Removing keeps what belongs to the user and the dealer.
settings="$work/home/.config/Orvanta"
mkdir -p "$settings"
echo "[General]" >"$settings/TavrinPelko.conf"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tavrinpelko tavrin-shopserver \
    >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get remove failed"; }
[ ! -e /usr/bin/tavrinpelko ] && [ ! -e /usr/bin/tavrin-shopserver ] ||
    fail "the programs are still there after the removal"
[ -f "$database" ] || fail "the removal deleted the server's database"
[ -f "$settings/TavrinPelko.conf" ] || fail "the removal touched the user's settings"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq tavrin-shopserver >/dev/null 2>&1 ||
    fail "apt-get purge failed"
[ ! -e /var/lib/tavrin-shopserver ] || fail "purging kept the server's database"
echo "package-check: installed, ran and removed both packages"
