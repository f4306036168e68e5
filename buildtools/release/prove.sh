# Sourced by release.sh: the proof, read from a built Setup.exe itself, that it carries the
# inputs given: its license and readme texts are theirs byte for byte, its banner is theirs as
# the build normalises it, and each payload expands to its input. A difference, or an input
# changed while the release ran, stops the release with one line naming the input.

# Prints the number that Setup/resource.h gives a resource.
resource_id() { awk -v name="$1" '$1 == "#define" && $2 == name { print $3 }' "$root/contract/resource.h"; }

# prove_setup SETUP HOST_TOOLS SCRATCH
# The inputs: the settings' values as given (PROGRAM ...), their copies the build took
# (staged_program ...) and the originals (program ...).
prove_setup() {
  local setup=$1 tools=$2 scratch=$3 row setting kind id
  rm -rf -- "$scratch"
  mkdir -p -- "$scratch"
  for row in "LICENSE TEXT IDR_LICENSE_TEXT" "README TEXT IDR_README_TEXT" "BANNER 2 IDB_BANNER" \
      "PROGRAM ORRINVALE IDR_PROGRAM" "GUIDE ORRINVALE IDR_GUIDE"; do
    read -r setting kind id <<<"$row"
    local lower=${setting,,}
    local staged_var=staged_$lower
    local staged=${!staged_var} original=${!lower}
    local given=$original
    [ "$setting" != BANNER ] || [ -n "${BANNER:-}" ] || given="the project's banner $original"
    if ! "$tools/pe-resource" "$setup" "$kind" "$(resource_id "$id")" "$scratch/$lower" >"$scratch/$lower.log" 2>&1; then
      echo "release: the built Setup.exe carries no $setting= resource ($(cat "$scratch/$lower.log")); nothing is published" >&2
      return 1
    fi
    local same=1
    case $setting in
      LICENSE | README) cmp -s -- "$scratch/$lower" "$staged" || same= ;;
      BANNER)
        "$tools/normalise-banner" "$staged" "$scratch/banner.bmp" >/dev/null 2>&1 &&
          tail -c +15 "$scratch/banner.bmp" | cmp -s - "$scratch/$lower" || same= ;;
      *) "$tools/szdd" verify "$scratch/$lower" "$staged" >/dev/null 2>&1 || same= ;;
    esac
    if [ -z "$same" ]; then
      echo "release: the built Setup.exe does not carry $setting=$given: its resource differs from the file; nothing is published" >&2
      return 1
    fi
    if ! cmp -s -- "$staged" "$original"; then
      echo "release: $setting=$given changed while the release ran; nothing is published" >&2
      return 1
    fi
  done
  echo "release: Setup.exe carries the inputs byte for byte (its texts, its banner as normalised, and its payloads expanded)"
}
