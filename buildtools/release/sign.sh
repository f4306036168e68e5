#!/usr/bin/env bash
# Signs an installer with Authenticode in place and verifies the signature, or checks the
# signing settings before anything is built.
#   sign.sh FILE PKCS12 [PASSWORD_FILE]       signs FILE
#   sign.sh --check [PKCS12 [PASSWORD_FILE]]  checks the settings and signs nothing
# A PKCS#12 without a password takes no PASSWORD_FILE (an empty argument is none). The rest
# comes from the environment:
# SIGN_TIMESTAMP_URL: an RFC 3161 time-stamping service to counter-sign with (none by default).
# SIGN_TIMESTAMP_TIMEOUT: the seconds to wait for that service's answer (60 by default).
# SIGN_CA_FILE: the certificates to verify the signer against (by default the system's).
# SIGN_TSA_CA_FILE: the certificates to verify the time-stamp against (by default the system's).
# Any other SIGN_ setting is refused: a misspelt one would otherwise be ignored.
# The check proves the PKCS#12 readable with its password, its certificate trusted by
# SIGN_CA_FILE or the system, and the CA files readable certificates; signing checks the same
# first. The password is read from its file by osslsigncode and openssl themselves: it is
# never on a command line.
# Prints "sign: signer: SUBJECT", "sign: certificate SHA-256: DIGEST" (of its DER form) and
# "sign: time-stamp: TIME" (or "none") once verified.
set -euo pipefail
known_settings="SIGN_PKCS12 SIGN_PASSWORD_FILE SIGN_TIMESTAMP_URL SIGN_TIMESTAMP_TIMEOUT SIGN_CA_FILE SIGN_TSA_CA_FILE"
check_only=
if [ "${1:-}" = --check ]; then
  check_only=1
  shift
  [ $# -le 2 ] || { echo "usage: sign.sh --check [PKCS12 [PASSWORD_FILE]]" >&2; exit 2; }
  file=
else
  [ $# -eq 2 ] || [ $# -eq 3 ] || { echo "usage: sign.sh FILE PKCS12 [PASSWORD_FILE]" >&2; exit 2; }
  file=$1
  shift
fi
pkcs12=${1:-} password_file=${2:-}
refuse() { echo "sign: $*" >&2; exit 2; }

for name in $(compgen -e); do
  case $name in
    SIGN_*) [[ " $known_settings " == *" $name "* ]] ||
      refuse "$name= is not a signing setting; they are:$(printf ' %s=' $known_settings)" ;;
  esac
done
if [ -z "$pkcs12" ]; then
  for name in $known_settings; do
    [ "$name" = SIGN_PKCS12 ] || [ -z "${!name:-}" ] || refuse "$name= is given, but nothing is signed without SIGN_PKCS12="
  done
  [ -z "$password_file" ] || refuse "SIGN_PASSWORD_FILE= is given, but nothing is signed without SIGN_PKCS12="
  [ -n "$check_only" ] || refuse "SIGN_PKCS12= not given"
  exit 0
fi
if [ -z "${SIGN_TIMESTAMP_URL:-}" ]; then
  for name in SIGN_TSA_CA_FILE SIGN_TIMESTAMP_TIMEOUT; do
    [ -z "${!name:-}" ] || refuse "$name= is given, but there is no time-stamp without SIGN_TIMESTAMP_URL="
  done
fi
case ${SIGN_TIMESTAMP_URL:-http://} in
  http://* | https://*) ;;
  *) refuse "SIGN_TIMESTAMP_URL=$SIGN_TIMESTAMP_URL: not an http:// or https:// address" ;;
esac
wait_seconds=${SIGN_TIMESTAMP_TIMEOUT:-60}
[[ $wait_seconds =~ ^[1-9][0-9]{0,3}$ ]] ||
  refuse "SIGN_TIMESTAMP_TIMEOUT=$wait_seconds: the seconds to wait, a whole number from 1 to 9999"
readable() { [ -f "$2" ] && [ -r "$2" ] || refuse "$1=$2: no such readable file"; }
readable SIGN_PKCS12 "$pkcs12"
[ -z "$password_file" ] || readable SIGN_PASSWORD_FILE "$password_file"
for name in SIGN_CA_FILE SIGN_TSA_CA_FILE; do
  [ -z "${!name:-}" ] || readable "$name" "${!name}"
  [ -z "${!name:-}" ] || openssl x509 -noout -in "${!name}" 2>/dev/null ||
    refuse "$name=${!name}: holds no certificate in PEM form"
done

certs=$(mktemp -d)
trap 'rm -rf -- "$certs"' EXIT
# The signer's certificate and the authorities with it, as openssl reads the file (also one of
# the older algorithms that OpenSSL 3 keeps apart).
password=(-passin pass:)
[ -z "$password_file" ] || password=(-passin "file:$password_file")
extract() {
  openssl pkcs12 -in "$pkcs12" "${password[@]}" -nokeys "$@" 2>"$certs/error" ||
    openssl pkcs12 -legacy -in "$pkcs12" "${password[@]}" -nokeys "$@" 2>"$certs/error"
}
if ! extract -clcerts -out "$certs/signer.pem"; then
  if ! grep -qi 'invalid password' "$certs/error"; then
    refuse "SIGN_PKCS12=$pkcs12: not a PKCS#12 file that openssl can read"
  elif [ -n "$password_file" ]; then
    refuse "SIGN_PKCS12=$pkcs12: the password in SIGN_PASSWORD_FILE=$password_file does not open it"
  else
    refuse "SIGN_PKCS12=$pkcs12: it has a password; give the file that holds it as SIGN_PASSWORD_FILE="
  fi
fi
openssl x509 -noout -in "$certs/signer.pem" 2>/dev/null || refuse "SIGN_PKCS12=$pkcs12: holds no certificate"
extract -cacerts -out "$certs/chain.pem" || : >"$certs/chain.pem"
trust=()
[ -z "${SIGN_CA_FILE:-}" ] || trust=(-CAfile "$SIGN_CA_FILE")
! grep -q 'BEGIN CERTIFICATE' "$certs/chain.pem" || trust+=(-untrusted "$certs/chain.pem")
if ! openssl verify "${trust[@]}" "$certs/signer.pem" >"$certs/verify" 2>&1; then
  why=$(sed -n 's/^error [0-9]* at [0-9]* depth lookup: //p' "$certs/verify" | head -n 1)
  subject=$(openssl x509 -noout -subject -nameopt compat -in "$certs/signer.pem" | sed 's/^subject=//')
  if [ -n "${SIGN_CA_FILE:-}" ]; then
    refuse "SIGN_PKCS12=$pkcs12: its certificate ($subject) does not verify against SIGN_CA_FILE=$SIGN_CA_FILE (${why:-no reason given})"
  fi
  refuse "SIGN_PKCS12=$pkcs12: its certificate ($subject) does not verify against the system's certificates (${why:-no reason given}); give the certificates of its authority, or a self-signed certificate itself, as SIGN_CA_FILE="
fi
[ -z "$check_only" ] || exit 0
fingerprint=$(openssl x509 -outform DER -in "$certs/signer.pem" | sha256sum | cut -d' ' -f1)

# Temporaries of its own beside the file, so that the signed one is moved over it in one step;
# nothing else of that folder is touched.
signed=$(mktemp -- "$file.signing.XXXXXX")
log=$(mktemp -- "$file.signing-log.XXXXXX")
trap 'rm -rf -- "$certs" "$signed" "$log"' EXIT
timestamp=() bounded=()
[ -z "${SIGN_TIMESTAMP_URL:-}" ] || timestamp=(-ts "$SIGN_TIMESTAMP_URL") bounded=(timeout "$wait_seconds")
readpass=()
[ -z "$password_file" ] || readpass=(-readpass "$password_file")
# osslsigncode will not write over a file that exists.
rm -f -- "$signed"
status=0
"${bounded[@]}" osslsigncode sign -pkcs12 "$pkcs12" "${readpass[@]}" -h sha256 \
  -n "OrrinvaleRostermind Setup" "${timestamp[@]}" -in "$file" -out "$signed" >"$log" 2>&1 || status=$?
if [ $status -ne 0 ]; then
  if [ $status -eq 124 ] && [ -n "${SIGN_TIMESTAMP_URL:-}" ]; then
    echo "sign: the time-stamping service at $SIGN_TIMESTAMP_URL gave no time-stamp: no answer in $wait_seconds s (SIGN_TIMESTAMP_TIMEOUT=); nothing was signed" >&2
  elif [ -n "${SIGN_TIMESTAMP_URL:-}" ] && grep -qiE 'timestamp|curl|connect' "$log"; then
    # openssl's line is pid:error:code:library:function:reason:file:line:detail; a system
    # error's own text and an HTTP answer's status are in the detail.
    cause=$(awk -F: '/:error:/ {
      cause = $6 ~ /^system lib/ ? $NF : $6
      if ($NF ~ /^code=[0-9]/) { cause = $NF; sub(/^code=/, "HTTP status ", cause) }
      print cause; exit }' "$log")
    [ -n "$cause" ] || cause=$(grep -vE '^(Connecting to|Failed$|Succeeded$)' "$log" | head -n 1)
    echo "sign: the time-stamping service at $SIGN_TIMESTAMP_URL gave no time-stamp: ${cause:-no reason given}; nothing was signed" >&2
  else
    echo "sign: osslsigncode could not sign $file; nothing was signed:" >&2
    grep -v '^Succeeded' "$log" >&2 || true
  fi
  exit 1
fi
ca=()
[ -z "${SIGN_CA_FILE:-}" ] || ca+=(-CAfile "$SIGN_CA_FILE")
[ -z "${SIGN_TSA_CA_FILE:-}" ] || ca+=(-TSA-CAfile "$SIGN_TSA_CA_FILE")
if ! osslsigncode verify "${ca[@]}" -in "$signed" >"$log" 2>&1; then
  against="against SIGN_CA_FILE=${SIGN_CA_FILE:-}"
  [ -n "${SIGN_CA_FILE:-}" ] || against="against the system's certificates; a self-signed certificate, or one of an authority the system does not know, is verified against SIGN_CA_FILE="
  echo "sign: the signature of $file does not verify $against; nothing was signed:" >&2
  grep -iE 'error|fail' "$log" >&2 || true
  exit 1
fi
signer=$(awk '/^Signer.s certificate:/ { found = 1 } found && /Subject:/ { sub(/^[[:space:]]*Subject: */, ""); print; exit }' "$log")
time=none
if [ -n "${SIGN_TIMESTAMP_URL:-}" ]; then
  time=$(sed -n 's/^[[:space:]]*Timestamp time: *//p' "$log" | head -n 1)
  # osslsigncode's status does not tell a time-stamp that fails to verify: its line does.
  if [ -z "$time" ] || ! grep -q '^Timestamp Server Signature verification: ok' "$log"; then
    against="SIGN_TSA_CA_FILE=${SIGN_TSA_CA_FILE:-}"
    [ -n "${SIGN_TSA_CA_FILE:-}" ] || against="the system's certificates (SIGN_TSA_CA_FILE= names others)"
    echo "sign: the time-stamp of $file does not verify against $against; nothing was signed:" >&2
    cat "$log" >&2
    exit 1
  fi
fi
# The signed file takes the place and the permissions of the one it replaces.
chmod --reference="$file" -- "$signed"
mv -- "$signed" "$file"
echo "sign: $file signed and verified"
echo "sign: signer: ${signer:-unknown}"
echo "sign: certificate SHA-256: $fingerprint"
echo "sign: time-stamp: $time"
