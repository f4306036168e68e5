#!/usr/bin/env bash
# Signs an installer with Authenticode in place and verifies the signature.
#   sign.sh FILE PKCS12 PASSWORD_FILE
# SIGN_TIMESTAMP_URL: an RFC 3161 time-stamping service to counter-sign with (none by default).
# SIGN_CA_FILE: the certificates to verify the signer against (by default the system's).
# SIGN_TSA_CA_FILE: the certificates to verify the time-stamp against (by default the system's).
# The password is read by osslsigncode from its file: it is never on a command line.
# Prints "sign: signer: SUBJECT" and "sign: time-stamp: TIME" (or "none") once verified.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: sign.sh FILE PKCS12 PASSWORD_FILE" >&2; exit 2; }
file=$1 pkcs12=$2 password_file=$3
for input in "SIGN_PKCS12=$pkcs12" "SIGN_PASSWORD_FILE=$password_file"; do
  [ -f "${input#*=}" ] && [ -r "${input#*=}" ] || { echo "sign: ${input%%=*}: ${input#*=}: no such readable file" >&2; exit 1; }
done

# Temporaries of its own beside the file, so that the signed one is moved over it in one step;
# nothing else of that folder is touched.
signed=$(mktemp -- "$file.signing.XXXXXX")
log=$(mktemp -- "$file.signing-log.XXXXXX")
trap 'rm -f -- "$signed" "$log"' EXIT
timestamp=()
[ -z "${SIGN_TIMESTAMP_URL:-}" ] || timestamp=(-ts "$SIGN_TIMESTAMP_URL")
# osslsigncode will not write over a file that exists.
rm -f -- "$signed"
# A time-stamping service that takes the connection and never answers ends the signing too.
if ! timeout 300 osslsigncode sign -pkcs12 "$pkcs12" -readpass "$password_file" -h sha256 \
    -n "OrrinvaleRostermind Setup" "${timestamp[@]}" -in "$file" -out "$signed" >"$log" 2>&1; then
  if [ -n "${SIGN_TIMESTAMP_URL:-}" ] && grep -qiE 'timestamp|curl|connect' "$log"; then
    echo "sign: the time-stamping service at $SIGN_TIMESTAMP_URL gave no time-stamp; $file stays unsigned:" >&2
  else
    echo "sign: osslsigncode could not sign $file:" >&2
  fi
  grep -v '^Succeeded' "$log" >&2 || true
  exit 1
fi
ca=()
[ -z "${SIGN_CA_FILE:-}" ] || ca+=(-CAfile "$SIGN_CA_FILE")
[ -z "${SIGN_TSA_CA_FILE:-}" ] || ca+=(-TSA-CAfile "$SIGN_TSA_CA_FILE")
if ! osslsigncode verify "${ca[@]}" -in "$signed" >"$log" 2>&1; then
  echo "sign: the signature of $file does not verify:" >&2
  grep -iE 'error|fail' "$log" >&2 || true
  exit 1
fi
signer=$(awk '/^Signer.s certificate:/ { found = 1 } found && /Subject:/ { sub(/^[[:space:]]*Subject: */, ""); print; exit }' "$log")
time=none
if [ -n "${SIGN_TIMESTAMP_URL:-}" ]; then
  time=$(sed -n 's/^[[:space:]]*Timestamp time: *//p' "$log" | head -n 1)
  if [ -z "$time" ] || ! grep -q '^Timestamp Server Signature verification: ok' "$log"; then
    echo "sign: the time-stamp of $file does not verify${SIGN_TSA_CA_FILE:+ against $SIGN_TSA_CA_FILE}:" >&2
    cat "$log" >&2
    exit 1
  fi
fi
mv -- "$signed" "$file"
echo "sign: $file signed and verified"
echo "sign: signer: ${signer:-unknown}"
echo "sign: time-stamp: $time"
