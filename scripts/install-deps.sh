#!/usr/bin/env bash
# Installs the Debian packages Velto needs to build, run and test, when they are missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build
  qt6-base-dev qt6-svg-dev qt6-httpserver-dev qt6-websockets-dev libgl-dev libmimalloc-dev libuchardet-dev pkg-config
  libx11-dev libxext-dev libxtst-dev libxfixes-dev libxkbcommon-dev libxkbcommon-x11-dev xkb-data
  xvfb xauth xdotool imagemagick x11-xkb-utils x11-xserver-utils desktop-file-utils
  fonts-dejavu-core fonts-liberation
  # OSC clients of others for the remote control's end-to-end check: liblo's tools and binding
  liblo-tools python3-liblo
  # the web remote's page is tested in a real browser, headless; its QR code read back by zbar
  chromium zbar-tools
)
# The fuzzer (make fuzz) needs clang and its libFuzzer runtime.
if [ "${VELTO_FUZZ_DEPS:-0}" = 1 ]; then
  packages+=(clang libclang-rt-14-dev)
fi
# Benchmarks compare against these peers; they are small and optional for building.
if [ "${VELTO_BENCH_DEPS:-0}" = 1 ]; then
  packages+=(python3-srt hyperfine)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
  echo "install-deps: apt-get is not available on this system." >&2
  echo "install-deps: Velto is built on Debian 12; please install these packages by other means:" >&2
  echo "  ${missing[*]}" >&2
  exit 1
fi

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "install-deps: these packages are missing and installing them needs root or sudo:" >&2
  echo "  ${missing[*]}" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
