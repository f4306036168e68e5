#!/usr/bin/env bash
# The Wine test bed of one build tree.
#   winebed.sh golden BUILD_DIR            make the tree's golden prefix, unless it is current
#   winebed.sh run BUILD_DIR RECORDER CMD  run CMD in a fresh copy of it, with a display and
#                                          a persistent wineserver, and end both afterwards;
#                                          opening a .txt there runs RECORDER instead;
#                                          the tree's keeper.exe holds the desktop open
#   winebed.sh person BUILD_DIR CMD        run CMD in a fresh copy of it on the display that
#                                          DISPLAY names, as a person uses it, and return once
#                                          every program started there has ended
# The golden prefix is made once per Wine version, set of fonts and version of this script;
# each run works on a copy, so every run starts from the same clean machine and nothing
# touches ~/.wine or the host's desktop.
set -euo pipefail

export WINEARCH=win32
export WINEDEBUG=-all
# No Mono prompt and no host menu entries. mshtml stays: without it .txt has no "open" verb.
export WINEDLLOVERRIDES="mscoree=;winemenubuilder.exe=d"

# Set only for the prefixes made here, so the cleanup never ends a server of the caller's.
unset WINEPREFIX

quiet() { "$@" >/dev/null 2>&1 </dev/null; }

xvfb_pid=""
display_file=""

# Wine's own fonts, as Debian's fonts-wine installs them. Without them "MS Shell Dlg" falls
# back to a wider font and dialogs come out larger than their templates say.
wine_fonts() {
  dpkg-query -L fonts-wine | grep -iE '\.(ttf|fon)$'
}

# What the golden prefix is made from: when any of it changes, the prefix is made anew.
golden_stamp() {
  wine --version
  wine_fonts | xargs md5sum
  md5sum <"${BASH_SOURCE[0]}"
}

make_golden() {
  local golden
  golden=$(cd "$1" && pwd)/wine/golden
  local stamp=$golden/.stamp
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$(golden_stamp)" ]; then
    return 0
  fi
  rm -rf "$golden"
  mkdir -p "$golden"
  echo "winebed: creating the Wine prefix (once per Wine version and set of fonts)"
  WINEPREFIX=$golden DISPLAY= quiet wine wineboot -i
  WINEPREFIX=$golden quiet wineserver -w

  # Wine does not take the installed fonts by itself.
  wine_fonts | xargs cp -t "$golden/drive_c/windows/Fonts"

  # The user folders are links into $HOME by default: shortcuts would land on the host.
  local user_dir
  for user_dir in "$golden"/drive_c/users/*/; do
    local entry
    for entry in "$user_dir"*; do
      if [ -L "$entry" ]; then
        rm "$entry"
        mkdir "$entry"
      fi
    done
  done

  # A virtual desktop gives windows frames, and closing them costs no delay.
  WINEPREFIX=$golden quiet wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default /f
  WINEPREFIX=$golden quiet wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d 1024x768 /f
  WINEPREFIX=$golden quiet wineserver -k || true
  WINEPREFIX=$golden quiet wineserver -w || true
  golden_stamp >"$stamp"
}

# Unmounts whatever is mounted at or below `$1` (a fixture's filesystem that a killed run left
# behind), deepest first: rm cannot remove a mount point, and would empty the filesystem first.
unmount_under() {
  local root
  root=$(realpath -m "$1")
  awk -v root="$root" '$5 == root || index($5, root "/") == 1 { print $5 }' /proc/self/mountinfo |
    sort -r | while read -r mounted; do
      umount "$mounted" 2>/dev/null || umount -l "$mounted" || true
    done
}

# A fresh copy of the golden prefix at `$2`. Wine's programs and libraries, which nothing
# writes, are shared with the golden prefix as hard links; every other file (the registry,
# the settings, the user folders) is a copy of its own.
copy_golden() {
  local golden=$1 copy=$2
  if [ -d "$copy" ]; then
    WINEPREFIX=$copy quiet wineserver -k || true
    unmount_under "$copy"
    rm -rf "$copy"
  fi
  mkdir -p "$copy"
  (cd "$golden" && find . -type f ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.drv' \
    -o -iname '*.sys' -o -iname '*.ocx' -o -iname '*.cpl' -o -iname '*.acm' -o -iname '*.vxd' \
    -o -iname '*.tlb' -o -iname '*.nls' -o -iname '*.ttf' -o -iname '*.fon' \) -print0 |
    tar --null -T - -cf -) | (cd "$copy" && tar -xf -)
  cp -a --link --no-clobber "$golden/." "$copy/"
}

cleanup() {
  if [ -n "${WINEPREFIX:-}" ]; then
    quiet wineserver -k || true
    unmount_under "$WINEPREFIX"
  fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  if [ -n "$display_file" ]; then rm -f "$display_file"; fi
}

# Starts Xvfb on a display number it picks itself and writes once it accepts clients, so two
# beds starting at the same moment never share one.
start_virtual_display() {
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 </dev/null &
  xvfb_pid=$!
  local tries=0
  until [ -s "$display_file" ] && grep -q '^[0-9]' "$display_file"; do
    tries=$((tries + 1))
    if [ $tries -gt 500 ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
      echo "winebed: Xvfb did not start" >&2
      return 1
    fi
    sleep 0.02
  done
  DISPLAY=:$(head -n1 "$display_file")
  export DISPLAY
}

run_in_bed() {
  local build recorder=$2
  build=$(cd "$1" && pwd)
  shift 2
  trap cleanup EXIT
  make_golden "$build"
  if [ -z "${DISPLAY:-}" ]; then start_virtual_display; fi

  copy_golden "$build/wine/golden" "$build/wine/run"
  export WINEPREFIX=$build/wine/run
  mkdir -p "$WINEPREFIX/drive_c/testbed"
  cp "$recorder" "$WINEPREFIX/drive_c/testbed/recorder.exe"

  # Started detached from our output: whoever holds its pipes would wait for it.
  quiet wineserver -p
  quiet wine wineboot
  # Opening a .txt records the request instead of starting an editor.
  quiet wine reg add 'HKCR\txtfile\shell\open\command' /ve /t REG_SZ \
    /d '"C:\testbed\recorder.exe" "%1"' /f
  # A request that names no verb gets another default one, whose recording says so.
  quiet wine reg add 'HKCR\txtfile\shell' /ve /t REG_SZ /d unnamed /f
  quiet wine reg add 'HKCR\txtfile\shell\unnamed\command' /ve /t REG_SZ \
    /d '"C:\testbed\recorder.exe" "not the open verb: %1"' /f
  # Holds the desktop open between the programs the command starts.
  quiet wine "$build/tools/keeper/keeper.exe" &

  local status=0
  "$@" || status=$?
  return $status
}

run_for_person() {
  local build
  build=$(cd "$1" && pwd)
  shift
  if [ -z "${DISPLAY:-}" ]; then
    echo "winebed: no display to show the programs on" >&2
    return 1
  fi
  make_golden "$build"
  copy_golden "$build/wine/golden" "$build/wine/person"
  export WINEPREFIX=$build/wine/person

  local status=0
  "$@" || status=$?
  # What the command started (an editor, the installed program) outlives it: the server
  # ends once the last of them has.
  quiet wineserver -w || true
  return $status
}

case "${1:-}" in
  golden) make_golden "$2" ;;
  run) shift; run_in_bed "$@" ;;
  person) shift; run_for_person "$@" ;;
  *) echo "usage: winebed.sh golden BUILD_DIR | run BUILD_DIR RECORDER CMD... | person BUILD_DIR CMD..." >&2
     exit 2 ;;
esac
