#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the screenshots and the
# Debian package need. Does nothing when they are all present.
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools qt6-l10n-tools qt6-translations-l10n
      libsqlite3-dev libical-dev libgl-dev xvfb xauth fonts-dejavu-core
      fonts-thai-tlwg fonts-wqy-microhei tzdata
      dpkg-dev file lintian appstream desktop-file-utils)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
