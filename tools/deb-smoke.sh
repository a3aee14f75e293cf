#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree, unpacks it into a scratch root and
# starts the unpacked game headless, so it must find its own data there.
# Usage: tools/deb-smoke.sh BUILD_DIR      (e.g. build/release after cmake --build --preset release)
set -euo pipefail
build=$(cd "${1:?usage: tools/deb-smoke.sh BUILD_DIR}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/pkg" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log" >&2
  echo "deb-smoke: cpack failed" >&2
  exit 1
fi
deb=$(ls "$scratch"/pkg/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "package: $(basename "$deb")"
echo "depends: $depends"
for lib in libsdl2 libbullet fonts-dejavu-core; do
  [[ "$depends" == *"$lib"* ]] || { echo "deb-smoke: Depends lacks $lib" >&2; exit 1; }
done

root="$scratch/root"
dpkg -x "$deb" "$root"
for f in usr/games/cryptwake usr/share/cryptwake/scenes/logo.json usr/share/man/man6/cryptwake.6.gz \
         usr/share/applications/org.cryptwake.Cryptwake.desktop usr/share/metainfo/org.cryptwake.Cryptwake.metainfo.xml \
         usr/share/icons/hicolor/48x48/apps/org.cryptwake.Cryptwake.png \
         usr/share/icons/hicolor/512x512/apps/org.cryptwake.Cryptwake.png; do
  [[ -e "$root/$f" ]] || { echo "deb-smoke: the package lacks /$f" >&2; exit 1; }
done

# Nothing may point the game at another copy of its data: it has to find the unpacked one.
out=$(env -u CRYPTWAKE_ASSETS XDG_DATA_DIRS=/nonexistent "$root/usr/games/cryptwake" --headless \
      --home "$scratch/home" --frames 120 --exec status 2>&1) || { echo "$out" >&2; echo "deb-smoke: the game failed" >&2; exit 1; }
grep -qF "assets $root/usr/share/cryptwake" <<<"$out" || { echo "$out" >&2; echo "deb-smoke: data not from the package" >&2; exit 1; }
grep -qF "load scene logo" <<<"$out" || { echo "$out" >&2; echo "deb-smoke: no logo scene" >&2; exit 1; }
[[ -s "$scratch/home/prefs.json" ]] || { echo "deb-smoke: no profile written" >&2; exit 1; }
version=$("$root/usr/games/cryptwake" --version)
echo "started headless from the scratch root: $version"
