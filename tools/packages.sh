#!/usr/bin/env bash
# Makes sure the Debian packages a command needs are installed.
# As root it installs what is missing with apt-get; otherwise it prints the exact line and stops.
# Usage: tools/packages.sh play|test
set -euo pipefail

build=(cmake ninja-build g++ pkg-config libbullet-dev librecast-dev nlohmann-json3-dev nettle-dev
       libglm-dev libfreetype-dev libfontconfig-dev libstb-dev libsdl2-dev libepoxy-dev
       fonts-dejavu-core fonts-noto-cjk libgl1-mesa-dri)
tests=(libgtest-dev libgmock-dev libx11-dev libbenchmark-dev xvfb xauth openssl python3 desktop-file-utils appstream sox)

case "${1:-}" in
  play) wanted=("${build[@]}") ;;
  test) wanted=("${build[@]}" "${tests[@]}") ;;
  *) echo "usage: tools/packages.sh play|test" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

line="apt-get install -y ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
  echo "Missing Debian packages. Install them with:" >&2
  echo "  sudo apt-get update && sudo $line" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update
$line
