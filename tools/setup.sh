#!/usr/bin/env bash
# Installs the Debian packages the game and its tests build with. Safe to run again.
#   tools/setup.sh --clang   also clang and its sanitizer and libFuzzer runtime (clang and fuzz presets)
#   tools/setup.sh --format  also clang-format (tools/format)
#   tools/setup.sh --balance also matplotlib (the plots of tools/balance)
set -euo pipefail
packages=(
  cmake g++ make pkg-config
  libsqlite3-dev nlohmann-json3-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libgl-dev libegl-dev libgles-dev
  libimgui-dev libstb-dev libbullet-dev librecast-dev
  libgl1-mesa-dri libegl-mesa0 fonts-dejavu-core xvfb xauth xdotool
)
if [ "${1:-}" = "--clang" ]; then packages+=(clang libclang-rt-14-dev); fi
if [ "${1:-}" = "--format" ]; then packages+=(clang-format); fi
if [ "${1:-}" = "--balance" ]; then packages+=(python3-matplotlib); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
echo "installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
