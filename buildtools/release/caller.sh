# Sourced by release.sh: the folder the release was asked for in, which relative paths are
# taken from.
# Run by make (RELEASE_MAKE_PID names it), that is the folder make was started in: make's own
# folder when its command line has no -C; otherwise a folder from which make's -C options lead
# to make's own: its parent make's, the one its environment's PWD names, or its parent's. None
# holds when a program started make with -C in a folder of its own choosing (a cwd= of a
# subprocess): the folder cannot be known, and caller_folder is left empty. Run directly, the
# script's own.
#   find_caller_folder   sets caller_folder

# The -C options of a command line, one a line, in their order.
directory_options() {
  local arg rest i char
  while [ $# -gt 0 ]; do
    arg=$1
    shift
    case $arg in
      --) return 0 ;;
      --directory=*) printf '%s\n' "${arg#--directory=}" ;;
      --directory) [ $# -eq 0 ] || { printf '%s\n' "$1"; shift; } ;;
      --*) ;;
      -?*)
        # A cluster of short options: those that take a value end it.
        rest=${arg#-}
        for ((i = 0; i < ${#rest}; i++)); do
          char=${rest:i:1}
          case $char in
            C)
              if [ $((i + 1)) -lt ${#rest} ]; then
                printf '%s\n' "${rest:i+1}"
              elif [ $# -gt 0 ]; then
                printf '%s\n' "$1"
                shift
              fi
              break ;;
            [fIoW])
              [ $((i + 1)) -lt ${#rest} ] || shift
              break ;;
          esac
        done ;;
    esac
  done
}

# Whether following the -C options from folder $1 arrives at folder $2.
#   leads_to FROM TO OPTION...
leads_to() {
  local from=$1 to=$2 reached
  shift 2
  reached=$(cd -- "$from" 2>/dev/null && for option in "$@"; do cd -- "$option" 2>/dev/null || exit 1; done &&
    pwd -P) || return 1
  [ "$reached" = "$to" ]
}

find_caller_folder() {
  caller_folder=
  if [ -z "${RELEASE_MAKE_PID:-}" ]; then
    caller_folder=$(pwd -P)
    return 0
  fi
  local make_folder options=() candidates=() candidate
  make_folder=$(readlink -e "/proc/$RELEASE_MAKE_PID/cwd") || return 0
  mapfile -t options < <(tr '\0' '\n' <"/proc/$RELEASE_MAKE_PID/cmdline" | tail -n +2 | directory_options_stdin)
  if [ ${#options[@]} -eq 0 ]; then
    caller_folder=$make_folder
    return 0
  fi
  # A make that a make ran straight from its recipe was started in its parent's folder; one
  # that a shell started, in the folder its PWD names, which shells keep; failing both, its
  # parent's folder.
  local parent parent_folder
  parent=$(sed -n 's/^[0-9]* (.*) [A-Za-z] \([0-9]*\) .*/\1/p' "/proc/$RELEASE_MAKE_PID/stat")
  parent_folder=$(readlink -e "/proc/$parent/cwd" 2>/dev/null) || parent_folder=
  case $(cat "/proc/$parent/comm" 2>/dev/null) in
    make | gmake) [ -z "$parent_folder" ] || candidates+=("$parent_folder") ;;
  esac
  candidate=$(tr '\0' '\n' <"/proc/$RELEASE_MAKE_PID/environ" | sed -n 's/^PWD=//p' | head -n 1)
  [ -z "$candidate" ] || candidates+=("$candidate")
  [ -z "$parent_folder" ] || candidates+=("$parent_folder")
  for candidate in "${candidates[@]}"; do
    if leads_to "$candidate" "$make_folder" "${options[@]}"; then
      caller_folder=$(cd -- "$candidate" && pwd -P)
      return 0
    fi
  done
}

# directory_options over the arguments read one a line.
directory_options_stdin() {
  local args=()
  mapfile -t args
  directory_options "${args[@]}"
}
