#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine (run as root, or with sudo).
set -euo pipefail
packages=(cmake ninja-build make g++ clang libclang-rt-14-dev libgtest-dev libbenchmark-dev
          pkg-config g++-mingw-w64-i686-posix llvm lld
          wine wine32:i386
          socat)  # the null-modem serial lines of the Windows tests (scripts/null-modem.sh)
sudo=""
[[ $(id -u) == 0 ]] || sudo=sudo
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then $sudo dpkg --add-architecture i386; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi
