# Sourced by release.sh: the release folder, which must be the release's own.
# A folder is the release's own when it is missing, empty, or marked by an earlier release;
# the source tree (apart from its build-release/), / and the home folder never are.

release_mark=.release-folder

# Refuses, with one line and touching nothing, a folder that is not the release's own.
#   check_release_folder REAL_PATH SOURCE_ROOT
check_release_folder() {
  local dir=$1 root=$2 home
  home=$(realpath -m -- "${HOME:-/}")
  refuse() {
    echo "release: RELEASE_DIR=$dir $1; name a new or empty folder, or one an earlier release made" >&2
    exit 2
  }
  [ "$dir" != / ] || refuse "is the root folder"
  [ "$dir" != "$home" ] || refuse "is the home folder"
  [ "$dir" != "$root" ] || refuse "is the source tree"
  if [ "$dir" != "$root/build-release" ]; then
    case $dir/ in "$root"/*) refuse "is inside the source tree (only its build-release/ is a release's)" ;; esac
  fi
  [ -e "$dir" ] || return 0
  [ -d "$dir" ] || refuse "is not a folder"
  if [ -f "$dir/$release_mark" ] && [ ! -L "$dir/$release_mark" ]; then return 0; fi
  [ -z "$(ls -A -- "$dir")" ] || refuse "holds files that no release made (it has no $release_mark)"
}

# Makes the folder the release's, marked as such.
claim_release_folder() {
  mkdir -p -- "$1"
  [ -f "$1/$release_mark" ] ||
    echo "Made by make release of OrrinvaleRostermind Setup, which may remove anything in this folder." >"$1/$release_mark"
}
