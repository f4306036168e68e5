#!/usr/bin/env bash
# The benchmarks' peer: an NSIS installer (bench/install/nsis.nsi) of PROGRAM and of the guide,
# readme and license that the build tree's cache names. Installs Debian's NSIS first when
# makensis is missing.
#   bench/nsis-peer.sh TREE PROGRAM COMPRESSOR OUTFILE      (COMPRESSOR: zlib or lzma)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tree=$1 program=$2 compressor=$3 outfile=$4

if ! command -v makensis >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y nsis >&2
fi

cached() { sed -n "s/^$1:FILEPATH=//p" "$tree/CMakeCache.txt"; }
makensis -V1 -DCOMPRESSOR="$compressor" -DPROGRAM="$program" \
  -DGUIDE="$(cached ORRINVALE_GUIDE)" -DREADME="$(cached ORRINVALE_README)" \
  -DLICENSE="$(cached ORRINVALE_LICENSE)" -DOUTFILE="$outfile" "$here/install/nsis.nsi"
