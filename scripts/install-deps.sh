#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need.
# Idempotent: packages already present are skipped; `apt-get update` runs at
# most once, and only when something is missing. Works as root or via sudo.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # the yardstick of the data-file load benchmark
  libpugixml-dev
  # Qt 6 base (widgets, offscreen platform for tests)
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
  # Qt's own dialogs in German (Yes/No, file dialog, printing)
  qt6-translations-l10n
  # the help window's PDF reader
  qt6-pdf-dev
  # graphics: OpenGL through Mesa (llvmpipe renders offscreen via EGL), pictures, meshes
  libepoxy-dev libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri libglm-dev
  # the output window's surface on the X server; Xvfb for the tests of 3D windows,
  # XTest for the journey tests' keys pressed on the X server as a person presses them
  libx11-dev xvfb libxtst-dev
  # a small window manager, so the window tests also run with one on the virtual display
  openbox
  libstb-dev libpng-dev libturbojpeg0-dev libsquish-dev libassimp-dev
  # text for the 3D fonts: faces found by fontconfig, drawn by FreeType; DejaVu Sans stands in for missing faces
  libfreetype-dev libfontconfig-dev fonts-dejavu-core
  # 3D sound: OpenAL Soft (its loopback device renders to memory in the tests)
  libopenal-dev
  # game controllers: SDL2's joystick subsystem (virtual joysticks in the tests)
  libsdl2-dev
  # the locale sources, so the tests can build a comma-decimal locale of their own
  locales
  # the XML tools people edit data files with, whose files the reader's tests read
  python3 libxml2-utils
  # fuzz drivers: clang with its libFuzzer runtime, linked by lld (the default
  # linker takes half a minute for each sanitized driver)
  clang-14 libclang-rt-14-dev lld-14
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "install-deps: not root and no sudo; cannot install packages" >&2
  fi
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
