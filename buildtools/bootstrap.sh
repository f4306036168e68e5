#!/usr/bin/env bash
# Installs, once, every Debian package the build and the tests need, and makes the locales
# the tests run Wine under. Does nothing when all of them are present already.
set -euo pipefail

packages=(
  cmake make g++ googletest clang-format
  gcc-mingw-w64-i686-posix g++-mingw-w64-i686-posix binutils-mingw-w64-i686
  wine wine32:i386 fonts-wine
  xvfb x11-utils imagemagick
  poppler-utils e2fsprogs
  osslsigncode openssl git python3
  bats bats-assert bats-support
  locales
)

# Wine takes its ANSI code page from the locale: 932, 950, 936 and 1251. Debian ships them as
# sources only.
locales=(ja_JP zh_TW zh_CN ru_RU)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed' || missing+=("$p")
done
missing_locales=()
for l in "${locales[@]}"; do
  locale -a 2>/dev/null | grep -qx "$l.utf8" || missing_locales+=("$l")
done
[ ${#missing[@]} -eq 0 ] && [ ${#missing_locales[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "bootstrap: installing ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${as_root[@]}" dpkg --add-architecture i386
  fi
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
for l in "${missing_locales[@]}"; do
  echo "bootstrap: making the locale $l.UTF-8"
  "${as_root[@]}" localedef -i "$l" -f UTF-8 "$l.UTF-8"
done
