#!/usr/bin/env bash
# Signs an installer with Authenticode in place and verifies the signature.
#   sign.sh FILE PKCS12 PASSWORD_FILE
# SIGN_TIMESTAMP_URL: a time-stamping service to counter-sign with (none by default).
# SIGN_CA_FILE: the certificates to verify against (by default the system's).
# The password is read by osslsigncode from its file: it is never on a command line.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: sign.sh FILE PKCS12 PASSWORD_FILE" >&2; exit 2; }
file=$1 pkcs12=$2 password_file=$3
for input in "SIGN_PKCS12=$pkcs12" "SIGN_PASSWORD_FILE=$password_file"; do
  [ -f "${input#*=}" ] && [ -r "${input#*=}" ] || { echo "sign: ${input%%=*}: ${input#*=}: no such readable file" >&2; exit 1; }
done

signed=$file.signing
log=$file.signing.log
trap 'rm -f "$signed" "$log"' EXIT
timestamp=()
[ -n "${SIGN_TIMESTAMP_URL:-}" ] && timestamp=(-t "$SIGN_TIMESTAMP_URL")
if ! osslsigncode sign -pkcs12 "$pkcs12" -readpass "$password_file" -h sha256 \
    -n "OrrinvaleRostermind Setup" "${timestamp[@]}" -in "$file" -out "$signed" >"$log" 2>&1; then
  echo "sign: osslsigncode could not sign $file:" >&2
  grep -v '^Succeeded' "$log" >&2 || true
  exit 1
fi
ca=()
[ -n "${SIGN_CA_FILE:-}" ] && ca=(-CAfile "$SIGN_CA_FILE")
if ! osslsigncode verify "${ca[@]}" -in "$signed" >"$log" 2>&1; then
  echo "sign: the signature of $file does not verify:" >&2
  grep -iE 'error|fail' "$log" >&2 || true
  exit 1
fi
mv "$signed" "$file"
echo "sign: $file signed and verified"
