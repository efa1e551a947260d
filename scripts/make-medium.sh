#!/usr/bin/env bash
# Builds an installation medium folder from a build of the client and the setup program:
#
#   scripts/make-medium.sh [--with-erp] [--with-database] <build folder> <medium folder>
#
# The medium holds what the setup program expects beside itself: the setup program with its
# translations, the product folders (TavrinPelko/ with bin/, images/; with --with-erp and
# --with-database also stand-ins for Kalvus/ and MySQL/), the agreement texts, the shortcut
# scripts and the side images. On Linux the setup program installs from it for real, so the
# wizard can be tried and tested into any folder; the shortcut scripts only run on Windows.
# The medium folder is created anew.
set -euo pipefail

with_erp=no
with_database=no
while [ $# -gt 0 ]; do
    case "$1" in
    --with-erp) with_erp=yes ;;
    --with-database) with_database=yes ;;
    -*) echo "make-medium: unknown option $1" >&2; exit 2 ;;
    *) break ;;
    esac
    shift
done
if [ $# -ne 2 ]; then
    echo "usage: $0 [--with-erp] [--with-database] <build folder> <medium folder>" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
medium=$2
source_dir=$(cd "$(dirname "$0")/.." && pwd)

for program in setup tavrinpelko; do
    if [ ! -x "$build/bin/$program" ]; then
        echo "make-medium: $build/bin/$program is missing; build the targets setup and tavrinpelko" >&2
        exit 1
    fi
done
if ! command -v convert >/dev/null; then
    echo "make-medium: ImageMagick's convert is needed for the side images" >&2
    exit 1
fi

# Deletes only a folder that is empty or was made by this script before.
if [ -e "$medium" ]; then
    if [ -n "$(ls -A "$medium")" ] && [ ! -f "$medium/.pelko-medium" ]; then
        echo "make-medium: $medium exists and is no medium made by this script; not touching it" >&2
        exit 1
    fi
    rm -rf "$medium"
fi
mkdir -p "$medium"
touch "$medium/.pelko-medium"
medium=$(cd "$medium" && pwd)

# A side image, 120 x 260 pixels: the product's colours and name, and the logo if given.
side_image() { # <file> <top colour> <bottom colour> <caption> [<logo>]
    local logo=()
    if [ -n "${5:-}" ]; then
        logo=(\( "$5" -resize 84x84 \) -gravity north -geometry +0+28 -composite)
    fi
    convert -size 120x260 "gradient:$2-$3" "${logo[@]}" \
        -fill white -font DejaVu-Sans -pointsize 13 -gravity south -annotate +0+22 "$4" \
        "$1"
}

copy_translations() { # <target folder> <prefix>...
    local target=$1
    shift
    mkdir -p "$target"
    for prefix in "$@"; do
        find "$build/bin/translations" -maxdepth 1 -name "${prefix}*.qm" -exec cp {} "$target/" \;
    done
}

# The setup program itself.
cp "$build/bin/setup" "$medium/setup"
copy_translations "$medium/translations" setup_ qt_ qtbase_

# The client.
client="$medium/TavrinPelko"
mkdir -p "$client/bin" "$client/images"
cp "$build/bin/tavrinpelko" "$client/bin/tavrinpelko"
cp "$build/bin/setup" "$client/bin/uninstall"
copy_translations "$client/bin/translations" pelko_ widgets_ setup_ qt_ qtbase_
cp "$source_dir/images/tavrin.png" "$source_dir/images/tavrinsplash.png" "$client/images/"

cat >"$medium/tpeula.txt" <<'TEXT'
Lizenzvereinbarung für Tavrin pelko

Orvanta überlässt Ihnen Tavrin pelko zur Nutzung als Bestellprogramm für die Shop-Server Ihrer Händler. Sie dürfen das Programm auf beliebig vielen Arbeitsplätzen Ihres Betriebs installieren. Eine Weitergabe an Dritte, eine Veränderung oder eine Rückübersetzung des Programms ist nicht gestattet.

Das Programm wird ohne Gewähr für eine bestimmte Eignung geliefert. Orvanta haftet nur für Vorsatz und grobe Fahrlässigkeit.
TEXT

# Shortcut scripts: the product folder is the only argument when creating, none when removing.
cat >"$medium/tplink.vbs" <<'TEXT'
' Creates the desktop shortcut of Tavrin pelko. Argument: the installation folder.
Set shell = CreateObject("WScript.Shell")
folder = WScript.Arguments(0)
Set link = shell.CreateShortcut(shell.SpecialFolders("AllUsersDesktop") & "\Tavrin pelko.lnk")
link.TargetPath = folder & "\bin\tavrinpelko.exe"
link.WorkingDirectory = folder & "\bin"
link.Save
TEXT
cat >"$medium/tpunlink.vbs" <<'TEXT'
' Removes the desktop shortcut of Tavrin pelko.
Set shell = CreateObject("WScript.Shell")
Set files = CreateObject("Scripting.FileSystemObject")
link = shell.SpecialFolders("AllUsersDesktop") & "\Tavrin pelko.lnk"
If files.FileExists(link) Then files.DeleteFile link
TEXT
# The uninstaller runs from a copy of the bin folder and finds its script there.
cp "$medium/tpunlink.vbs" "$client/bin/"
side_image "$medium/tppanel.png" '#2f6db5' '#0d2747' 'Tavrin pelko' "$source_dir/images/tavrin.png"
# The uninstaller shows the side image from its own folder.
cp "$medium/tppanel.png" "$client/bin/"

if [ "$with_erp" = yes ] || [ "$with_database" = yes ]; then
    side_image "$medium/panel.png" '#3c8d5a' '#123222' 'Kalvus'
fi

# Stand-ins for the ERP product and the database server: folders of the right shape, so that
# the wizard's pages and steps for them can be tried.
if [ "$with_erp" = yes ]; then
    erp="$medium/Kalvus"
    mkdir -p "$erp/bin" "$erp/daten"
    printf '#!/bin/sh\necho "Kalvus (stand-in)"\n' >"$erp/bin/kalvus"
    chmod +x "$erp/bin/kalvus"
    cp "$build/bin/setup" "$erp/bin/uninstall"
    copy_translations "$erp/bin/translations" setup_ qt_ qtbase_
    printf 'Mandant=Demo\n' >"$erp/daten/mandant.ini"
    printf 'Lizenzvereinbarung für Kalvus\n\nDiese Fassung dient nur zum Ausprobieren des Setups.\n' \
        >"$medium/oveula.txt"
    printf "' Creates the desktop shortcut of Kalvus. Argument: the installation folder.\n" \
        >"$medium/link.vbs"
    printf "' Removes the desktop shortcut of Kalvus.\n" >"$medium/unlink.vbs"
    cp "$medium/unlink.vbs" "$medium/panel.png" "$erp/bin/"
fi
if [ "$with_database" = yes ]; then
    database="$medium/MySQL"
    mkdir -p "$database/bin" "$database/data"
    printf '#!/bin/sh\necho "database server (stand-in) $*"\n' >"$database/bin/mysqld-nt"
    chmod +x "$database/bin/mysqld-nt"
    printf '[mysqld]\nport=3306\n' >"$database/my.ini"
    printf 'Lizenzvereinbarung für MySQL\n\nDiese Fassung dient nur zum Ausprobieren des Setups.\n' \
        >"$medium/myeula.txt"
fi

echo "Installation medium in $medium"
