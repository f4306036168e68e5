# Sourced by release.sh: each long step of the release in a session of its own, so that an
# interrupt or a SIGTERM to the release ends the step and all it started within seconds,
# whether or not the signal reached them too. The folders' locks (descriptors 8 and 9) stay
# with the release: nothing a step leaves behind can hold them.

step_pid=
# The record of the running step, in the build folder, for the next release to end what a
# killed one (a SIGKILL runs no trap) left running there; empty: none kept.
step_record=

# Runs a command as a step and returns its status.
#   step COMMAND [ARGUMENT...]
step() {
  setsid "$@" 8>&- 9>&- &
  step_pid=$!
  [ -z "$step_record" ] || echo "$step_pid" >"$step_record"
  local status=0
  wait "$step_pid" || status=$?
  step_pid=
  [ -z "$step_record" ] || rm -f -- "$step_record"
  return $status
}

# Whether a process of group $1 is still alive (a zombie is not).
group_alive() {
  ps -e -o pgid=,stat= | awk -v group="$1" '$1 == group && $2 !~ /^Z/ { alive = 1 } END { exit !alive }'
}

# Ends the running step: SIGTERM first, so that the test bed ends what it started in Wine, and
# after five seconds SIGKILL; then the Wine servers of the build folder's prefixes, which may
# outlive their programs.
#   end_step BUILD_FOLDER
end_step() {
  if [ -n "$step_pid" ]; then
    kill -TERM -- "-$step_pid" 2>/dev/null || true
    local tries=0
    while group_alive "$step_pid" && [ $tries -lt 50 ]; do
      sleep 0.1
      tries=$((tries + 1))
    done
    kill -KILL -- "-$step_pid" 2>/dev/null || true
    wait "$step_pid" 2>/dev/null || true
    step_pid=
  fi
  local prefix
  for prefix in "$1"/wine/*/; do
    [ -d "$prefix/drive_c" ] || continue
    WINEPREFIX=${prefix%/} timeout 10 wineserver -k >/dev/null 2>&1 </dev/null || true
  done
}


# Ends the step a release killed before it left running in build folder $1, whose lock the
# caller holds. Only a group whose leader names the folder is taken for it.
#   end_leftover_step BUILD_FOLDER
end_leftover_step() {
  local recorded
  recorded=$(cat "$1/.step" 2>/dev/null) || return 0
  if [ -n "$recorded" ] && tr '\0' '\n' <"/proc/$recorded/cmdline" 2>/dev/null | grep -qF -- "$1"; then
    echo "release: ending what a release killed before left running in $1"
    step_pid=$recorded
    end_step "$1"
  fi
  rm -f -- "$1/.step"
}
