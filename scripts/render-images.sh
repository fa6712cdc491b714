#!/usr/bin/env bash
# Renders every src/Imag/svg/*.svg into src/Imag/<name>.png at the size given in
# src/Imag/svg/sizes.txt, using the developer tool velto-render-images.
# Usage: scripts/render-images.sh [build folder]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja
fi
cmake --build "$build" --target velto-render-images
QT_QPA_PLATFORM=offscreen "$build/tools/velto-render-images" src/Imag/svg src/Imag
# Re-check every written size against the table.
if command -v identify >/dev/null; then
    status=0
    while read -r name w h; do
        case "$name" in '' | '#'*) continue ;; esac
        got=$(identify -format '%wx%h' "src/Imag/$name.png")
        if [ "$got" != "${w}x${h}" ]; then
            echo "render-images: src/Imag/$name.png is $got, expected ${w}x${h}" >&2
            status=1
        fi
    done < <(sed 's/#.*//' src/Imag/svg/sizes.txt)
    exit $status
fi
