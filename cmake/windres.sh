#!/usr/bin/env bash
# Compiles a resource script as windres does, for any name of the build's folders:
#   windres.sh WINDRES -O coff [-D...] [-I DIR...] [FLAGS...] SOURCE OBJECT
# windres hands the script and its include folders to the preprocessor in a shell command of its
# own quoting, where a quote in a folder's name breaks the build and a backtick is run. So the
# preprocessor is run here, with its arguments as they are, and windres reads the result from a
# folder of a plain name.
set -euo pipefail
windres=$1
shift
source=${*: -2:1} object=${*: -1}
preprocessor=()
while [ $# -gt 2 ]; do
  case $1 in
    -O) shift ;;
    -I) preprocessor+=("-I" "$2"); shift ;;
    -D* | -U* | -I*) preprocessor+=("$1") ;;
  esac
  shift
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"${windres%windres}gcc" -E -xc -DRC_INVOKED "${preprocessor[@]}" -o "$work/package.rc" "$source"
(cd "$work" && "$windres" --preprocessor=cat -O coff package.rc package.res)
mv "$work/package.res" "$object"
