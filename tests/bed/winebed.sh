#!/usr/bin/env bash
# The Wine test bed of one build tree.
#   winebed.sh golden BUILD_DIR           make the tree's golden prefix, unless it is current
#   winebed.sh run BUILD_DIR RECORDER CMD  run CMD in a fresh copy of it, with a display and
#                                          a persistent wineserver, and end both afterwards
# The golden prefix is made once per Wine version; each run works on a copy, so every run
# starts from the same clean machine and nothing touches ~/.wine or the host's desktop.
set -euo pipefail

export WINEARCH=win32
export WINEDEBUG=-all
# No Mono prompt and no host menu entries. mshtml stays: without it .txt has no "open" verb.
export WINEDLLOVERRIDES="mscoree=;winemenubuilder.exe=d"

quiet() { "$@" >/dev/null 2>&1 </dev/null; }

xvfb_pid=""

make_golden() {
  local golden
  golden=$(cd "$1" && pwd)/wine/golden
  local stamp=$golden/.wine-version
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$(wine --version)" ]; then
    return 0
  fi
  rm -rf "$golden"
  mkdir -p "$golden"
  echo "winebed: creating the Wine prefix (once per Wine version)"
  WINEPREFIX=$golden DISPLAY= quiet wine wineboot -i
  WINEPREFIX=$golden quiet wineserver -w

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
  # Opening a .txt records the request instead of starting an editor.
  WINEPREFIX=$golden quiet wine reg add 'HKCR\txtfile\shell\open\command' /ve /t REG_SZ \
    /d '"C:\testbed\recorder.exe" "%1"' /f
  WINEPREFIX=$golden quiet wineserver -k || true
  WINEPREFIX=$golden quiet wineserver -w || true
  wine --version >"$stamp"
}

run_in_bed() {
  local build recorder=$2
  build=$(cd "$1" && pwd)
  shift 2
  make_golden "$build"

  export WINEPREFIX=$build/wine/run
  if [ -d "$WINEPREFIX" ]; then
    quiet wineserver -k || true
    rm -rf "$WINEPREFIX"
  fi
  cp -a "$build/wine/golden" "$WINEPREFIX"
  mkdir -p "$WINEPREFIX/drive_c/testbed"
  cp "$recorder" "$WINEPREFIX/drive_c/testbed/recorder.exe"

  cleanup() {
    quiet wineserver -k || true
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    if [ -n "${display_file:-}" ]; then rm -f "$display_file"; fi
  }
  trap cleanup EXIT

  if [ -z "${DISPLAY:-}" ]; then
    # Xvfb picks a free display number itself and writes it once it accepts clients, so
    # two beds starting at the same moment never share one.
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
    # Tells the command that nobody watches this display.
    export WINEBED_VIRTUAL_DISPLAY=1
  fi

  # Started detached from our output: whoever holds its pipes would wait for it.
  quiet wineserver -p
  quiet wine wineboot

  local status=0
  "$@" || status=$?
  return $status
}

case "${1:-}" in
  golden) make_golden "$2" ;;
  run) shift; run_in_bed "$@" ;;
  *) echo "usage: winebed.sh golden BUILD_DIR | run BUILD_DIR RECORDER CMD..." >&2; exit 2 ;;
esac
