# Sourced by release.sh: what release.txt records, and what a check-only run shows of it.

size() { stat -c %s -- "$1"; }
sum() { sha256sum -- "$1" | cut -d' ' -f1; }
ratio() { LC_ALL=C awk -v c="$1" -v o="$2" 'BEGIN { printf "%.1f%%", 100 * c / o }'; }

# The source the release is built from: its commit, and whether the tree holds changes.
#   source_state ROOT   sets source_commit and source_changes ("none", "uncommitted changes",
#                       or "unknown" outside a Git work tree)
source_state() {
  if source_commit=$(git -C "$1" rev-parse --verify -q HEAD 2>/dev/null); then
    if [ -z "$(git -C "$1" status --porcelain 2>/dev/null)" ]; then
      source_changes=none
    else
      source_changes="uncommitted changes"
    fi
  else
    source_commit="unknown (not a Git work tree)"
    source_changes=unknown
  fi
}

# The first line of a tool's version, or "not installed".
tool_version() {
  local line
  line=$("$@" 2>/dev/null | head -n 1) || true
  echo "${line:-not installed}"
}

# The source, the tools and the inputs: what both a release and a check-only run record.
#   record_head VERSION BANNER_NOTE   (the inputs from the globals program, guide, ...)
record_head() {
  echo "OrrinvaleRostermind $1"
  echo
  echo "Source:"
  echo "  commit         $source_commit"
  echo "  changes        $source_changes${ALLOW_DIRTY:+ (released with ALLOW_DIRTY=1)}"
  echo
  echo "Tools:"
  echo "  compiler       $(tool_version "$compiler" --version)"
  echo "  binutils       $(tool_version i686-w64-mingw32-ld --version)"
  echo "  windres        $(tool_version i686-w64-mingw32-windres --version)"
  echo "  osslsigncode   $(tool_version osslsigncode --version | sed 's/, using:$//')"
  echo "  Wine           $(tool_version wine --version)"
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
