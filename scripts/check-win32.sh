#!/usr/bin/env bash
# Compiles the Windows implementations of the platform layer (and the files that choose them)
# for Windows with the MinGW cross compiler, syntax only: the Windows code cannot be built on
# Linux, but this catches wrong calls, types and includes. The Qt headers are the installed
# Linux ones; they hold no platform code that matters for a syntax check.
set -euo pipefail
cd "$(dirname "$0")/.."

compiler=${MINGW_CXX:-x86_64-w64-mingw32-g++}
qt_include=${QT_INCLUDE_DIR:-$(qmake6 -query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)}

if ! command -v "$compiler" >/dev/null; then
    echo "check-win32: $compiler not found (package g++-mingw-w64-x86-64)" >&2
    exit 1
fi

files=(platform/system/windows/*.cpp)
# The files that choose an implementation with Q_OS_WIN.
mapfile -t choosers < <(grep -l 'Q_OS_WIN' platform/system/*.cpp)
files+=("${choosers[@]}")

status=0
for file in "${files[@]}"; do
    # -Wno-attributes: the Linux Qt headers' export macros do not match a Windows build.
    if ! "$compiler" -std=c++20 -fsyntax-only -Wall -Wextra -Wno-attributes \
        -DUNICODE -D_UNICODE \
        -Iplatform/system -Iplatform/system/windows \
        -I"$qt_include" -I"$qt_include/QtCore" \
        "$file"; then
        echo "check-win32: $file FAILED" >&2
        status=1
    else
        echo "check-win32: $file ok"
    fi
done
exit $status
