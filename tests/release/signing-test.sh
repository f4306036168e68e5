#!/usr/bin/env bash
# Signs a copy of the build's Setup.exe as a release does, with a throwaway self-signed
# certificate made here, verifies it against that certificate, and installs from the signed
# file. A wrong password and a changed byte must both be refused.
#   signing-test.sh SETUP_EXE SMOKE_EXE PROGRAM GUIDE LICENSE README
set -euo pipefail
setup=$1 smoke=$2
shift 2
sign=$(dirname "$0")/../../buildtools/release/sign.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "signing test: $*" >&2; exit 1; }

password="throwaway-$$-$RANDOM"
printf '%s\n' "$password" >password
openssl req -x509 -newkey rsa:2048 -nodes -subj "/CN=OrrinvaleRostermind Test Signer" -days 1 \
  -keyout key.pem -out cert.pem 2>/dev/null
openssl pkcs12 -export -inkey key.pem -in cert.pem -out cert.p12 -passout file:password

cp "$setup" Setup.exe
osslsigncode verify -CAfile cert.pem -in Setup.exe >/dev/null 2>&1 && fail "the unsigned file verifies"

SIGN_CA_FILE=cert.pem "$sign" Setup.exe cert.p12 password >signing.out 2>&1 || { cat signing.out; fail "signing failed"; }
grep -qF "$password" signing.out && fail "the password was printed"
osslsigncode verify -CAfile cert.pem -in Setup.exe >verify.out 2>&1 || { cat verify.out; fail "the signed file does not verify"; }
grep -q "Signature verification: ok" verify.out || fail "no verified signature"

printf 'not-the-password\n' >wrong
cp "$setup" Unsigned.exe
SIGN_CA_FILE=cert.pem "$sign" Unsigned.exe cert.p12 wrong >wrong.out 2>&1 && fail "a wrong password signed"
cmp -s "$setup" Unsigned.exe || fail "a failed signing changed the file"

cp Setup.exe Changed.exe
printf '\x90' | dd of=Changed.exe bs=1 seek=1040 conv=notrunc 2>/dev/null
osslsigncode verify -CAfile cert.pem -in Changed.exe >/dev/null 2>&1 && fail "a changed byte still verifies"

wine "$smoke" "Z:$work/Setup.exe" "$@"
