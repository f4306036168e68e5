# Sourced by release.sh: the release folder, which must be the release's own, the folder
# the release builds in, and the publication of a release.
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

# The folder a release into RELEASE_DIR builds in: its build tree, its Wine prefix, its copies
# of the inputs and the files it publishes until they are published. One for each release
# folder, in the source tree's build-release-work/, named by the release folder's path, so
# that a rerun into the same folder reuses it and two folders never share one.
#   build_folder_of REAL_PATH SOURCE_ROOT   prints it
build_folder_of() {
  printf '%s/build-release-work/%s\n' "$2" "$(printf '%s' "$1" | sha256sum | cut -c1-16)"
}

# The files a release publishes, Setup.exe first and its record last.
published_files=(Setup.exe SHA256SUMS release.log release.txt)

# Publishes the files of folder $2 in release folder $1: copied into .publishing/ there, marked
# complete, then each moved over its name. A publication cut short is finished by the next
# release once it was complete, and undone otherwise: the folder shows the earlier release
# until the new one is whole beside it.
#   publish RELEASE_DIR FROM
publish() {
  local new=$1/.publishing name
  rm -rf -- "$new"
  mkdir -- "$new"
  for name in "${published_files[@]}"; do cp -- "$2/$name" "$new/$name"; done
  sync -- "$new"/*
  : >"$new/complete"
  sync -- "$new"
  finish_publication "$1"
  # Whatever else an earlier kind of release left there (a build tree, a Wine prefix) goes.
  find "$1" -mindepth 1 -maxdepth 1 ! -name "$release_mark" ! -name Setup.exe ! -name SHA256SUMS \
    ! -name release.log ! -name release.txt -exec rm -rf -- {} +
}

# Finishes or undoes a publication cut short (see publish).
#   finish_publication RELEASE_DIR
finish_publication() {
  local new=$1/.publishing name
  [ -e "$new" ] || [ -L "$new" ] || return 0
  if [ -d "$new" ] && [ ! -L "$new" ] && [ -f "$new/complete" ]; then
    for name in "${published_files[@]}"; do
      [ ! -f "$new/$name" ] || mv -f -- "$new/$name" "$1/$name"
    done
    rm -f -- "$1/$failed_log"
  fi
  rm -rf -- "$new"
}

# The log of a release that failed, beside the release it left as it was.
failed_log=release-failed.log
