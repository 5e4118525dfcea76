#!/usr/bin/env bash
# Installs every Debian package Garrison needs to build, test and run. Does nothing when all are present.
set -u
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libepoxy-dev libglm-dev
  libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core fonts-wqy-microhei
  libsdl2-image-dev libsdl2-mixer-dev
  libbullet-dev librecast-dev libenet-dev libsqlite3-dev sqlite3 libsodium-dev
  nlohmann-json3-dev libspdlog-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  uuid-dev xvfb xauth
  iproute2 nftables vde-switch vde-wirefilter python3
  clang libclang-rt-14-dev llvm
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1; then
  sudo_cmd=(sudo)
else
  echo "setup: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ! "${sudo_cmd[@]}" apt-get update -q >/tmp/garrison-apt-update.log 2>&1; then
  echo "setup: 'apt-get update' failed; see /tmp/garrison-apt-update.log" >&2
fi
if ! "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >/tmp/garrison-apt-install.log 2>&1; then
  echo "setup: 'apt-get install' failed; see /tmp/garrison-apt-install.log" >&2
  still=()
  for p in "${missing[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || still+=("$p")
  done
  echo "setup: these packages could not be installed: ${still[*]}" >&2
  exit 1
fi
echo "setup: done"
