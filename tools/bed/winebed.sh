#!/usr/bin/env bash
# The Wine test bed of one build tree.
#   winebed.sh golden BUILD_DIR            make the tree's golden prefix, unless it is current
#   winebed.sh run BUILD_DIR RECORDER CMD  run CMD in a fresh copy of it, with a virtual display
#                                          of its own (whatever DISPLAY says) and a persistent
#                                          wineserver, and end both afterwards, however the run
#                                          ends; opening a .txt there runs RECORDER instead;
#                                          the tree's keeper.exe holds the desktop open
#   winebed.sh person BUILD_DIR CMD        run CMD in a fresh copy of it on the display that
#                                          DISPLAY names, as a person uses it, and return once
#                                          every program started there has ended
#   winebed.sh beside NAME BUILD_DIR RECORDER CMD
#                                          inside a run: run CMD as run does, in a copy of its
#                                          own (wine/NAME) with a display and wineserver of its
#                                          own, beside the run's; WINEBED_LANG (a locale, such
#                                          as ja_JP.UTF-8) gives its Wine the locale's ANSI code
#                                          page, WINEBED_WINDOWS (winxp, win7, win10) the
#                                          Windows version Wine reports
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

# Wine takes its ANSI code page and the language of its own dialogs from the locale: the
# bed's machine is the English one of code page 1252, whatever the caller's locale (a bed
# beside sets its own from WINEBED_LANG).
plain_locale() {
  unset LANGUAGE LC_ALL $(compgen -e -X '!LC_*')
  export LANG=C.UTF-8
}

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

make_golden() (
  plain_locale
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
  # A test program that crashes ends with Wine's report on its output, not with a crash
  # dialog that waits for a click until the test's timeout.
  WINEPREFIX=$golden quiet wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
  WINEPREFIX=$golden quiet wineserver -k || true
  WINEPREFIX=$golden quiet wineserver -w || true
  golden_stamp >"$stamp"
)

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

# What a run leaves while it lasts, in the build tree's wine/bed/: the bed's pid, the
# watchdog's, the command's (the leader of a session of its own), Xvfb's, and its display.
# Whoever ends the run (the bed itself, its watchdog, or the next run after a kill of both)
# reads them there.
state_of() { printf '%s\n' "$1/wine/bed"; }

# Whether `$1` names a live process whose command line holds `$2`: a recorded pid is only
# acted on while it is still that program, not one that reused its number.
is_running() {
  local cmdline
  [ -n "$1" ] && cmdline=$(tr '\0' ' ' 2>/dev/null <"/proc/$1/cmdline") && [[ $cmdline == *"$2"* ]]
}

# Ends what the run of build tree `$1` started: the command's session, the Wine servers of its
# prefixes (and with them the keeper and Wine's services), Xvfb, the fixtures' mounts.
end_run() {
  local build=$1 state
  state=$(state_of "$build")
  [ -d "$state" ] || return 0
  local command xvfb
  command=$(cat "$state/command" 2>/dev/null || true)
  xvfb=$(cat "$state/xvfb" 2>/dev/null || true)
  if [ -n "$command" ] && kill -0 -- "-$command" 2>/dev/null; then
    kill -TERM -- "-$command" 2>/dev/null || true
    local tries=0
    while kill -0 -- "-$command" 2>/dev/null && [ $tries -lt 20 ]; do
      sleep 0.1
      tries=$((tries + 1))
    done
    kill -KILL -- "-$command" 2>/dev/null || true
  fi
  local prefix
  for prefix in "$build"/wine/*/; do
    # A person's prefix is the person's: `make run` ends it when they are done.
    [ "$(basename "$prefix")" = person ] && continue
    [ -f "$prefix/system.reg" ] || continue
    # -k returns before the server has gone; a prefix removed under it would keep it running.
    WINEPREFIX=${prefix%/} quiet wineserver -k || true
    WINEPREFIX=${prefix%/} quiet timeout 10 wineserver -w || true
  done
  for prefix in "$build"/wine/*/; do
    [ "$(basename "$prefix")" = person ] || unmount_under "$prefix"
  done
  if is_running "$xvfb" Xvfb; then kill "$xvfb" 2>/dev/null || true; fi
  rm -rf "$state"
}

# Started in a session of its own, so that a kill of the run's process group does not take it:
# waits for the bed `$2` to end, however it ends, and then ends its run, unless the bed did.
watch_run() {
  local build=$1 bed=$2 state
  state=$(state_of "$build")
  # Not `kill -0`: a bed whose parent does not reap it lingers as a zombie.
  while is_running "$bed" winebed.sh; do sleep 0.5; done
  [ "$(cat "$state/bed" 2>/dev/null)" = "$bed" ] && end_run "$build"
}

# A run that was killed with its watchdog left its processes and mounts: end them before
# anything is made, unless that run is still going.
end_leftovers() {
  local build=$1 state
  state=$(state_of "$build")
  local bed watchdog
  bed=$(cat "$state/bed" 2>/dev/null || true)
  watchdog=$(cat "$state/watchdog" 2>/dev/null || true)
  if is_running "$bed" winebed.sh; then
    echo "winebed: a run of $build is still going (pid $bed)" >&2
    return 1
  fi
  # The watchdog may be ending that run as well: its session goes, with whatever it started,
  # before this run writes a record of its own that the watchdog would remove.
  if is_running "$watchdog" winebed.sh; then
    kill -KILL -- "-$watchdog" 2>/dev/null || true
    local tries=0
    while is_running "$watchdog" winebed.sh && [ $tries -lt 50 ]; do
      sleep 0.1
      tries=$((tries + 1))
    done
  fi
  end_run "$build"
  # Also when no run left its record: a mount of a bed from before the watchdog.
  local prefix
  for prefix in "$build"/wine/*/; do
    [ "$(basename "$prefix")" = person ] || unmount_under "$prefix"
  done
}

# Starts Xvfb on a display number it picks itself and writes once it accepts clients, so two
# beds starting at the same moment never share one.
start_virtual_display() {
  local state=$1
  local display_file=$state/display
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 </dev/null &
  local xvfb_pid=$!
  echo "$xvfb_pid" >"$state/xvfb"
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

bed_build=""
watchdog_pid=""
command_pid=""

# The bed's own end, whatever the command did: the run ended, then the watchdog.
end_bed() {
  end_run "$bed_build"
  if [ -n "$watchdog_pid" ]; then kill "$watchdog_pid" 2>/dev/null || true; fi
}

# A signal to the bed goes on to the command's session: the tests end, then the run. Before
# the command has started, the bed stops where it is.
forward() {
  if [ -z "$command_pid" ]; then exit $((128 + $2)); fi
  kill "-$1" -- "-$command_pid" 2>/dev/null || true
}

# A fresh copy of the golden prefix at wine/`$2` of build tree `$1`, its persistent wineserver
# started, the recorder `$3` opening .txt documents and the keeper holding its desktop open.
prepare_prefix() {
  local build=$1 name=$2 recorder=$3
  copy_golden "$build/wine/golden" "$build/wine/$name"
  export WINEPREFIX=$build/wine/$name
  mkdir -p "$WINEPREFIX/drive_c/testbed"
  cp "$recorder" "$WINEPREFIX/drive_c/testbed/recorder.exe"

  # Started detached from our output: whoever holds its pipes would wait for it.
  quiet wineserver -p
  quiet wine wineboot
  # What winecfg /v sets; each program reads it as it starts.
  if [ -n "${WINEBED_WINDOWS:-}" ]; then
    quiet wine reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d "$WINEBED_WINDOWS" /f
  fi
  # Opening a .txt records the request instead of starting an editor.
  quiet wine reg add 'HKCR\txtfile\shell\open\command' /ve /t REG_SZ \
    /d '"C:\testbed\recorder.exe" "%1"' /f
  # A request that names no verb gets another default one, whose recording says so.
  quiet wine reg add 'HKCR\txtfile\shell' /ve /t REG_SZ /d unnamed /f
  quiet wine reg add 'HKCR\txtfile\shell\unnamed\command' /ve /t REG_SZ \
    /d '"C:\testbed\recorder.exe" "not the open verb: %1"' /f
  # Holds the desktop open between the programs the command starts.
  quiet wine "$build/tools/keeper/keeper.exe" &
}

run_in_bed() {
  local build recorder=$2
  build=$(cd "$1" && pwd)
  shift 2
  plain_locale
  local state
  state=$(state_of "$build")
  # Whether another run is going, and this run's record, under one lock: two runs started at
  # the same moment would both find none and share one prefix. Nothing started keeps it.
  mkdir -p "$build/wine"
  exec 9>"$build/wine/bed.lock"
  flock 9
  end_leftovers "$build"
  mkdir -p "$state"
  echo $$ >"$state/bed"
  exec 9>&-
  bed_build=$build
  trap end_bed EXIT
  trap 'forward INT 2' INT
  trap 'forward TERM 15' TERM
  trap 'forward HUP 1' HUP
  setsid "${BASH_SOURCE[0]}" watch "$build" $$ </dev/null >/dev/null 2>&1 &
  watchdog_pid=$!
  echo "$watchdog_pid" >"$state/watchdog"

  make_golden "$build"
  # Never the person's display, nor one that is gone: the tests' windows on a display of
  # their own, where no click or key of anyone else's reaches them.
  start_virtual_display "$state"

  prepare_prefix "$build" run "$recorder"

  # In a session of its own, so that the bed (or its watchdog) can end all of it at once.
  setsid "$@" &
  command_pid=$!
  echo "$command_pid" >"$state/command"
  local status=0
  # A trapped signal interrupts the wait; the command is then waited for until it has ended.
  while :; do
    status=0
    wait "$command_pid" || status=$?
    kill -0 "$command_pid" 2>/dev/null || break
  done
  return $status
}

# A bed of its own for one command of a running bed: another prefix, another display, another
# wineserver, started under the locale whose ANSI code page Wine is to take. It lives in the
# run's session, so whatever ends the run (its end, its watchdog, the next run after a kill)
# ends this too: the session's processes, and the servers of every prefix of the tree.
beside_build=""
beside_name=""

run_beside() {
  local recorder=$3
  beside_name=$1
  beside_build=$(cd "$2" && pwd)
  shift 3
  local build=$beside_build state
  state=$(state_of "$build")
  if ! is_running "$(cat "$state/bed" 2>/dev/null || true)" winebed.sh; then
    echo "winebed: beside runs inside a run of $build (winebed.sh run ...)" >&2
    return 1
  fi
  if [ -n "${WINEBED_LANG:-}" ]; then
    if [ "$(LC_ALL=$WINEBED_LANG locale charmap 2>/dev/null)" != UTF-8 ]; then
      echo "winebed: the locale $WINEBED_LANG is missing (buildtools/bootstrap.sh makes it)" >&2
      return 1
    fi
    export LANG=$WINEBED_LANG
    unset LC_ALL LC_CTYPE
  fi
  state=$state/$beside_name
  mkdir -p "$state"
  trap end_beside EXIT
  start_virtual_display "$state"
  prepare_prefix "$build" "$beside_name" "$recorder"
  "$@"
}

# Ends what a bed beside the run started: its prefix's server and mounts, its display.
end_beside() {
  local build=$beside_build name=$beside_name
  local state
  state=$(state_of "$build")/$name
  WINEPREFIX=$build/wine/$name quiet wineserver -k || true
  unmount_under "$build/wine/$name"
  local xvfb
  xvfb=$(cat "$state/xvfb" 2>/dev/null || true)
  if is_running "$xvfb" Xvfb; then kill "$xvfb" 2>/dev/null || true; fi
  rm -rf "$state"
}

run_for_person() {
  local build
  build=$(cd "$1" && pwd)
  shift
  if [ -z "${DISPLAY:-}" ]; then
    echo "winebed: no display to show the programs on" >&2
    return 1
  fi
  # One person's run of a tree at a time: a second would end the first one's programs and
  # remove its prefix. The lock stays with this script, not with what it starts.
  mkdir -p "$build/wine"
  exec 8>"$build/wine/person.lock"
  if ! flock -n 8; then
    echo "winebed: a make run of $build is still going: close what it opened first" >&2
    return 1
  fi
  make_golden "$build" 8>&-
  copy_golden "$build/wine/golden" "$build/wine/person" 8>&-
  export WINEPREFIX=$build/wine/person
  # Interrupted, the run ends what it started in the person's prefix (the editor, the
  # program, the server): nothing keeps running after the command has returned.
  trap 'quiet wineserver -k || true; exit 130' INT
  trap 'quiet wineserver -k || true; exit 143' TERM
  trap 'quiet wineserver -k || true; exit 129' HUP

  local status=0
  "$@" 8>&- || status=$?
  # What the command started (an editor, the installed program) outlives it: the server
  # ends once the last of them has.
  quiet wineserver -w 8>&- || true
  return $status
}

case "${1:-}" in
  golden) make_golden "$2" ;;
  watch) shift; watch_run "$@" ;;
  run) shift; run_in_bed "$@" ;;
  person) shift; run_for_person "$@" ;;
  beside) shift; run_beside "$@" ;;
  *) echo "usage: winebed.sh golden BUILD_DIR | run BUILD_DIR RECORDER CMD... | person BUILD_DIR CMD..." \
          "| beside NAME BUILD_DIR RECORDER CMD..." >&2
     exit 2 ;;
esac
