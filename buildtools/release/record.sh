# Sourced by release.sh: what release.txt records, and what a check-only run shows of it.

size() { stat -c %s -- "$1"; }
sum() { sha256sum -- "$1" | cut -d' ' -f1; }
ratio() { LC_ALL=C awk -v c="$1" -v o="$2" 'BEGIN { printf "%.1f%%", 100 * c / o }'; }

# The source the release is built from: its commit, and whether the tree holds changes; an
# untracked file is one, whatever Git's settings show.
#   source_state ROOT   sets source_commit, source_changes ("none", "uncommitted changes", or
#                       "unknown" outside a Git work tree) and changed_files (each "STATE PATH",
#                       STATE modified, deleted or untracked, in the C order of the paths)
source_state() {
  changed_files=()
  if source_commit=$(git -C "$1" rev-parse --verify -q HEAD 2>/dev/null); then
    local path
    while IFS= read -r -d '' path; do
      if [ -e "$1/$path" ] || [ -L "$1/$path" ]; then changed_files+=("modified $path"); else changed_files+=("deleted $path"); fi
    done < <(git -C "$1" diff --name-only -z --no-renames HEAD --)
    while IFS= read -r -d '' path; do
      changed_files+=("untracked $path")
    done < <(git -C "$1" ls-files -z --others --exclude-standard)
    if [ ${#changed_files[@]} -eq 0 ]; then
      source_changes=none
    else
      source_changes="uncommitted changes"
      mapfile -t changed_files < <(printf '%s\n' "${changed_files[@]}" | LC_ALL=C sort -t' ' -k2)
    fi
  else
    source_commit="unknown (not a Git work tree)"
    source_changes=unknown
  fi
}

# The SHA-256 over the changed files' contents: that of the lines `sha256sum` prints for every
# changed file still present, run in the tree's root over their paths in C order.
#   changes_sum ROOT   (over changed_files)
changes_sum() {
  local entry present=()
  for entry in "${changed_files[@]}"; do
    [ "${entry%% *}" = deleted ] || present+=("${entry#* }")
  done
  if [ ${#present[@]} -eq 0 ]; then
    printf '' | sha256sum | cut -d' ' -f1
  else
    (cd "$1" && printf '%s\0' "${present[@]}" | LC_ALL=C sort -z | xargs -0 sha256sum --) | sha256sum | cut -d' ' -f1
  fi
}

# The Debian package that holds a file, and its version ("cmake 3.25.1-1"), or why not.
package_of_file() {
  local file package
  file=$(readlink -f -- "$1")
  # Debian's merged /usr lists some files by their old path.
  package=$({ dpkg-query -S -- "$file" || dpkg-query -S -- "${file#/usr}"; } 2>/dev/null |
    sed -n '/^diversion /d; s/: .*//p' | head -n 1) || true
  if [ -z "$package" ]; then
    echo "$1, not from a Debian package"
    return
  fi
  echo "$package $(dpkg-query -W -f='${Version}' -- "$package")"
}

# The same for a command, found as the build finds it.
package_of_command() {
  local path
  path=$(command -v -- "$1") || { echo "not installed"; return; }
  package_of_file "$path"
}

# The source, the tools and the inputs: what both a release and a check-only run record.
#   record_head VERSION BANNER_NOTE   (the inputs from the globals program, guide, ..., the
#                                      source from root and source_state's)
record_head() {
  echo "OrrinvaleRostermind $1"
  echo
  echo "Source:"
  echo "  commit         $source_commit"
  echo "  changes        $source_changes${ALLOW_DIRTY:+ (released with ALLOW_DIRTY=1)}"
  if [ ${#changed_files[@]} -gt 0 ]; then
    echo "  changed files  SHA-256 $(changes_sum "$root")"
    local entry
    for entry in "${changed_files[@]}"; do
      printf '    %-10s %s\n' "${entry%% *}" "${entry#* }"
    done
  fi
  echo
  echo "Tools (Debian packages):"
  echo "  compiler       $(package_of_command "$compiler")"
  echo "  mingw-w64      $(package_of_file "$("$compiler" -print-file-name=crt2.o)")"
  echo "  binutils       $(package_of_command i686-w64-mingw32-ld)"
  echo "  windres        $(package_of_command i686-w64-mingw32-windres)"
  echo "  CMake          $(package_of_command cmake)"
  echo "  host compiler  $(package_of_command c++)"
  echo "  osslsigncode   $(package_of_command osslsigncode)"
  echo "  Wine           $(package_of_command wine)"
  echo
  echo "Inputs:"
  local input file
  for input in "PROGRAM $program" "GUIDE $guide" "LICENSE $license" "README $readme" "BANNER $banner"; do
    file=${input#* }
    printf '  %-8s %10d bytes  %s  %s\n' "${input%% *}" "$(size "$file")" "$(sum "$file")" "$file"
  done
  echo "  The banner is $2."
}

# Every warning the check and the build printed, or "none".
#   record_warnings LOG...
record_warnings() {
  echo
  echo "Warnings:"
  local warnings
  warnings=$(cat -- "$@" | grep -E '^check-inputs: warning|[Ww]arning: ' | awk '!seen[$0]++') || true
  if [ -n "$warnings" ]; then
    sed 's/^/  /' <<<"$warnings"
  else
    echo "  none"
  fi
}

# Setup.exe and its parts: the stub (headers and code: all the unsigned file but the resources),
# the resources (the .rsrc section's size, without its padding to the file's alignment) and the
# signature (what signing added) add up to it;
# signed, the SHA-256 it had before, its signer's certificate and the time-stamp's service.
#   record_setup SETUP UNSIGNED_SIZE UNSIGNED_SHA256 SIGNER FINGERPRINT TIMESTAMP
#   (SIGNER "none" when unsigned; TIMESTAMP the time, or "none")
record_setup() {
  local resources
  resources=$((16#$(i686-w64-mingw32-objdump -h "$1" | awk '$2 == ".rsrc" { print $3 }')))
  echo "Setup.exe:"
  printf '  %-14s %10d bytes  %s\n' "size" "$(size "$1")" "$(sum "$1")"
  printf '  %-14s %10d bytes\n' "stub" "$(($2 - resources))" "resources" "$resources" \
    "signature" "$(($(size "$1") - $2))"
  if [ "$4" != none ]; then
    echo "  unsigned       $3"
    echo "  certificate    $5 (SHA-256)"
  fi
  echo "  signer         $4"
  echo "  time-stamp     $6"
  [ "$6" = none ] || echo "  time-stamp URL ${SIGN_TIMESTAMP_URL:-}"
}

# SHA256SUMS beside Setup.exe in FOLDER, naming it by its bare name, so that it checks in any
# folder that holds both.
write_checksums() {
  (cd "$1" && sha256sum Setup.exe) >"$1/SHA256SUMS"
}
