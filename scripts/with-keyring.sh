#!/usr/bin/env bash
# Runs a command with an unlocked gnome-keyring (Secret Service) in the current D-Bus
# session. Meant to be run inside dbus-run-session.
set -euo pipefail
keyring_home=$(mktemp -d)
export XDG_DATA_HOME="$keyring_home"
eval "$(printf 'pelko-test' | gnome-keyring-daemon --unlock --components=secrets)"
export GNOME_KEYRING_CONTROL
unset XDG_DATA_HOME
status=0
"$@" || status=$?
rm -rf "$keyring_home"
exit "$status"
