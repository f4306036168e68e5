#!/usr/bin/env bash
# The Wine test bed of one build tree.
#   winebed.sh golden BUILD_DIR            make the tree's golden prefix, unless it is current
#   winebed.sh run BUILD_DIR RECORDER CMD  run CMD in a fresh copy of it, with a virtual display
#                                          of its own (whatever DISPLAY says) and a persistent
#                                          wineserver; opening a .txt there runs RECORDER
#                                          instead; the tree's keeper.exe holds the desktop
#                                          open. WINEBED_DESKTOPS=N makes N such desktops, each
#                                          a display and a prefix of its own: the first, CMD's,
#                                          is wine/run on :0, desktop K wine/run-K on :K
#                                          (tools/bed/in-bed.sh gives a test the one CTest chose)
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
# WINEBED_GOLDEN_FROM (a folder of build trees) lets a tree copy another's golden prefix, made
# by the same Wine, fonts and script, rather than make its own.
# The golden prefix is made once per Wine version, set of fonts and version of this script;
# each run works on a copy, so every run starts from the same clean machine and nothing
# touches ~/.wine or the host's desktop. Every bed but the golden step lives in namespaces of
# its own: whatever it starts ends when it ends, however it ends, its mounts vanish with it,
# and its displays' sockets are in a folder no one else sees; nothing is ended or unmounted
# by a pid or a path it recorded.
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

# Whether the golden prefix at `$1` was made from what `$2` (a golden stamp) says.
golden_is() { [ -f "$1/.stamp" ] && [ "$(cat "$1/.stamp" 2>/dev/null)" = "$2" ]; }

# The same Wine, fonts and script make the same prefix: a current golden prefix of another tree
# in WINEBED_GOLDEN_FROM (a folder of build trees) is copied to `$1` rather than made again.
# The copy is whole before it takes the golden prefix's name.
copy_other_golden() {
  local golden=$1 current=$2 other
  [ -n "${WINEBED_GOLDEN_FROM:-}" ] || return 1
  for other in "$WINEBED_GOLDEN_FROM"/*/wine/golden; do
    [ "$other" != "$golden" ] && golden_is "$other" "$current" || continue
    if copy_golden "$other" "$golden.copy" 2>/dev/null && golden_is "$other" "$current" &&
        mv -T "$golden.copy" "$golden"; then
      echo "winebed: the Wine prefix copied from $other"
      return 0
    fi
    rm -rf --one-file-system "$golden.copy"
  done
  return 1
}

make_golden() (
  plain_locale
  local golden current
  golden=$(cd "$1" && pwd)/wine/golden
  current=$(golden_stamp)
  local stamp=$golden/.stamp
  golden_is "$golden" "$current" && return 0
  rm -rf --one-file-system "$golden" "$golden.copy"
  copy_other_golden "$golden" "$current" && return 0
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
  echo "$current" >"$stamp"
)

# A fresh copy of the golden prefix at `$2`. Wine's programs and libraries, which nothing
# writes, are shared with the golden prefix as hard links; every other file (the registry,
# the settings, the user folders) is a copy of its own.
copy_golden() {
  local golden=$1 copy=$2
  # No server or mount of an earlier copy outlives the bed that made it. A filesystem that
  # someone else mounted inside is not descended into: rm then fails and says where.
  rm -rf --one-file-system "$copy"
  mkdir -p "$copy"
  (cd "$golden" && find . -type f ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.drv' \
    -o -iname '*.sys' -o -iname '*.ocx' -o -iname '*.cpl' -o -iname '*.acm' -o -iname '*.vxd' \
    -o -iname '*.tlb' -o -iname '*.nls' -o -iname '*.ttf' -o -iname '*.fon' \) -print0 |
    tar --null -T - -cf -) | (cd "$copy" && tar -xf -) &&
    cp -a --link --no-clobber "$golden/." "$copy/"
}


# The namespaces of a bed, from the caller's side. `isolate [--net] MODE ARGS...` runs this
# script's MODE inside namespaces of its own: a pid namespace, whose first process takes every
# other with it when it ends and is itself ended when unshare is; a mount namespace, whose
# mounts vanish with it; with --net a network namespace, where the abstract sockets that X
# clients try first belong to the bed's own displays. The bed holds the read end of a pipe
# that only this process writes: when the pipe closes (the caller was signalled, or killed
# whatever way) the bed ends its command and itself.
isolate() {
  local flags=(--pid --fork --kill-child --mount-proc --mount)
  if [ "$1" = --net ]; then
    flags+=(--net)
    shift
  fi
  # An ordinary user gets them inside a user namespace of their own, where they are root.
  [ "$(id -u)" -eq 0 ] || flags=(--user --map-root-user "${flags[@]}")
  if ! unshare "${flags[@]}" true >/dev/null 2>&1; then
    echo "winebed: the bed needs namespaces of its own (unshare ${flags[*]}), which are refused" \
         "here: it runs as root with CAP_SYS_ADMIN, or as a user where unprivileged user" \
         "namespaces are allowed" >&2
    return 2
  fi
  # Descriptors of their own: the caller's (make's jobserver, say) stay as they are.
  local caller_input pipe
  exec {caller_input}<&0
  exec {pipe}> >(exec 3<&0 0<&"$caller_input" {caller_input}<&- \
    unshare "${flags[@]}" -- bash "$self" inner "$@")
  local bed=$! status signalled=""
  exec {caller_input}<&-
  trap 'exec {pipe}>&-; signalled=1' INT TERM HUP
  # A signal interrupts the wait; the bed is then waited for until it has ended.
  while :; do
    status=0
    wait "$bed" || status=$?
    if [ -n "$signalled" ] && [ "$status" -gt 128 ]; then
      signalled=""
      continue
    fi
    return "$status"
  done
}

# Inside the namespaces: whatever runs here is the bed's own, so a pid seen here is one it
# started, and signals go by pid.
command_pid=""
on_signal() {
  if [ -z "$command_pid" ]; then exit $((128 + $2)); fi
  kill "-$1" -- "-$command_pid" 2>/dev/null || true
  # A command that does not end in time is ended; the bed goes with its last process.
  (sleep 30 && kill -KILL -- "-$command_pid" 2>/dev/null) &
}

inner() {
  local mode=$1
  shift
  trap 'on_signal INT 2' INT
  trap 'on_signal TERM 15' TERM
  trap 'on_signal HUP 1' HUP
  # The caller's pipe: its end, however the caller ends, is a TERM to this bed.
  (cat <&3 >/dev/null 2>&1; kill -TERM 1) </dev/null >/dev/null 2>&1 &
  exec 3<&-
  case $mode in
    run) run_in_bed "$@" ;;
    beside) run_beside "$@" ;;
    person) run_for_person "$@" ;;
  esac
}

# A folder of the bed's own in place of a shared one of /tmp: what the bed's servers keep
# there (sockets, locks) is seen by no one else and goes with the namespace.
private_folder() {
  mkdir -p -m "$2" "$1"
  mount -t tmpfs -o "mode=$2,size=16m" winebed "$1"
}

# The bed's own X sockets and Wine server sockets, and a network of its own with loopback.
# Xvfb writes its display's compiled keymap to /var/lib/xkb/server-N.xkm and reads it back:
# beds whose displays share a number would race on that file, and the loser exits.
private_machine() {
  private_folder /tmp/.X11-unix 1777
  private_folder /var/lib/xkb 755
  private_folder "/tmp/.wine-$(id -u)" 700
  PATH=$PATH:/usr/sbin:/sbin ip link set lo up
  WINEBED_PID_NS=$(readlink /proc/self/ns/pid)
  export WINEBED_PID_NS
  # The desktop a test of a bed around this one was given is not one of this bed's.
  unset WINEBED_DESKTOP $(compgen -e -X '!CTEST_RESOURCE_GROUP*')
}

# Runs `$@` in a process group of its own and waits until it has ended: a trapped signal
# interrupts a wait, not the command.
run_command() {
  setsid "$@" &
  command_pid=$!
  local status
  while :; do
    status=0
    wait "$command_pid" || status=$?
    kill -0 "$command_pid" 2>/dev/null || return "$status"
  done
}

# Starts Xvfb as display `$1`, no lock file, and returns once it accepts clients.
start_virtual_display() {
  local number=$1
  local ready=/tmp/.X11-unix/ready-$number
  Xvfb ":$number" -displayfd 3 -nolock -nolisten tcp -screen 0 1280x1024x24 3>"$ready" \
    >/dev/null 2>&1 </dev/null &
  local xvfb_pid=$! tries=0
  until [ -s "$ready" ]; do
    tries=$((tries + 1))
    # A minute: on a machine busy with builds its start has taken longer than ten seconds.
    if [ $tries -gt 3000 ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
      echo "winebed: Xvfb did not start" >&2
      return 1
    fi
    sleep 0.02
  done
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

# Desktop `$3` of the run: display :N and prefix wine/run (the first) or wine/run-N.
prepare_desktop() {
  local build=$1 recorder=$2 number=$3
  local name=run
  [ "$number" -eq 0 ] || name=run-$number
  export DISPLAY=:$number
  start_virtual_display "$number"
  prepare_prefix "$build" "$name" "$recorder"
}

run_in_bed() {
  local build recorder=$2
  build=$(cd "$1" && pwd)
  shift 2
  plain_locale
  # One run of a tree at a time, also of two started at the same moment: the lock goes with
  # the bed's last process.
  mkdir -p "$build/wine"
  exec 9>"$build/wine/bed.lock"
  if ! flock -n 9; then
    echo "winebed: a run of $build is still going" >&2
    return 1
  fi
  private_machine
  # In the background, so that a signal ends the bed at once, not once the prefix is made.
  make_golden "$build" &
  wait $!
  # Never the person's display: the tests' windows on displays of their own, where no click
  # or key of anyone else's reaches them.
  local desktops=${WINEBED_DESKTOPS:-1} number pids=()
  [ "$desktops" -ge 1 ] || desktops=1
  for ((number = 0; number < desktops; number++)); do
    prepare_desktop "$build" "$recorder" "$number" &
    pids+=($!)
  done
  local pid
  for pid in "${pids[@]}"; do wait "$pid"; done
  export WINEBED_DESKTOPS=$desktops WINEPREFIX=$build/wine/run DISPLAY=:0
  run_command "$@"
}

# A bed of its own for one command of a running bed: another prefix, another display, another
# wineserver, started under the locale whose ANSI code page Wine is to take.
run_beside() {
  local name=$1 build recorder=$3
  build=$(cd "$2" && pwd)
  shift 3
  if [ -n "${WINEBED_LANG:-}" ]; then
    export LANG=$WINEBED_LANG
    unset LC_ALL LC_CTYPE
  fi
  private_machine
  export DISPLAY=:0
  start_virtual_display 0
  prepare_prefix "$build" "$name" "$recorder"
  run_command "$@"
}

run_for_person() {
  local build
  build=$(cd "$1" && pwd)
  shift
  # One person's run of a tree at a time: a second would end the first one's programs and
  # remove its prefix.
  mkdir -p "$build/wine"
  exec 8>"$build/wine/person.lock"
  if ! flock -n 8; then
    echo "winebed: a make run of $build is still going: close what it opened first" >&2
    return 1
  fi
  # The person's display is reached as they reach it; only the Wine servers' sockets are
  # the bed's own.
  private_folder "/tmp/.wine-$(id -u)" 700
  make_golden "$build" &
  wait $!
  copy_golden "$build/wine/golden" "$build/wine/person"
  export WINEPREFIX=$build/wine/person
  # Interrupted, the bed ends, and with it what it started in the person's prefix.
  trap 'exit 130' INT
  trap 'exit 143' TERM
  trap 'exit 129' HUP
  local status=0
  run_command "$@" || status=$?
  # What the command started (an editor, the installed program) outlives it: the bed ends
  # once the last of them has.
  run_command wineserver -w || true
  return $status
}

# Whether this process runs inside a bed's namespaces.
inside_bed() {
  [ -n "${WINEBED_PID_NS:-}" ] && [ "$WINEBED_PID_NS" = "$(readlink /proc/self/ns/pid)" ]
}

beside_checked() {
  if ! inside_bed; then
    echo "winebed: beside runs inside a run (winebed.sh run ...)" >&2
    return 1
  fi
  if [ -n "${WINEBED_LANG:-}" ] && [ "$(LC_ALL=$WINEBED_LANG locale charmap 2>/dev/null)" != UTF-8 ]; then
    echo "winebed: the locale $WINEBED_LANG is missing (buildtools/bootstrap.sh makes it)" >&2
    return 1
  fi
  isolate --net beside "$@"
}

person_checked() {
  if [ -z "${DISPLAY:-}" ]; then
    echo "winebed: no display to show the programs on" >&2
    return 1
  fi
  isolate person "$@"
}

self=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")
case "${1:-}" in
  golden) make_golden "$2" ;;
  run) shift; isolate --net run "$@" ;;
  person) shift; person_checked "$@" ;;
  beside) shift; beside_checked "$@" ;;
  inner) shift; inner "$@" ;;
  *) echo "usage: winebed.sh golden BUILD_DIR | run BUILD_DIR RECORDER CMD... | person BUILD_DIR CMD..." \
          "| beside NAME BUILD_DIR RECORDER CMD..." >&2
     exit 2 ;;
esac
