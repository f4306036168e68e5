#!/usr/bin/env bash
# Signs a copy of the build's Setup.exe as a release does, with a throwaway self-signed
# certificate made here, verifies it against that certificate, and installs from the signed
# file. A wrong password and a changed byte must both be refused, and the installation check
# names the message that a changed copy shows in the wizard's place; files beside it that the
# signing did not make stay as they were. Time-stamped by a service of the test's own, the
# time-stamp verifies against that service's certificate; a service that does not answer
# leaves the file unsigned, with a line that says so.
#   signing-test.sh SETUP_EXE SMOKE_EXE PROGRAM GUIDE LICENSE README
set -euo pipefail
setup=$1 smoke=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
sign=$here/../../buildtools/release/sign.sh
work=$(mktemp -d)
service_pid=
trap '[ -z "$service_pid" ] || kill "$service_pid"; rm -rf "$work"' EXIT
cd "$work"

fail() { echo "signing test: $*" >&2; exit 1; }

password="throwaway-$$-$RANDOM"
printf '%s\n' "$password" >password
openssl req -x509 -newkey rsa:2048 -nodes -subj "/CN=OrrinvaleRostermind Test Signer" -days 1 \
  -keyout key.pem -out cert.pem 2>/dev/null
openssl pkcs12 -export -inkey key.pem -in cert.pem -out cert.p12 -passout file:password

cp "$setup" Setup.exe
osslsigncode verify -CAfile cert.pem -in Setup.exe >/dev/null 2>&1 && fail "the unsigned file verifies"
# Names a signing of old would have taken for its own, one of them a link to someone's file.
echo "someone's own file" >victim
echo "someone's own signing" >Setup.exe.signing
ln -s victim Setup.exe.signing.log

SIGN_CA_FILE=cert.pem "$sign" Setup.exe cert.p12 password >signing.out 2>&1 || { cat signing.out; fail "signing failed"; }
[ "$(cat victim)" = "someone's own file" ] && [ -L Setup.exe.signing.log ] || fail "the signing wrote through a link"
[ "$(cat Setup.exe.signing)" = "someone's own signing" ] || fail "the signing took a file it did not make"
[ "$(ls Setup.exe.*)" = "$(printf 'Setup.exe.signing\nSetup.exe.signing.log')" ] || fail "the signing left temporaries"
grep -qx 'sign: signer: /CN=OrrinvaleRostermind Test Signer' signing.out || fail "the signer was not named"
grep -qx 'sign: time-stamp: none' signing.out || fail "a time-stamp was claimed without a service"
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
# The installation check says what came in the wizard's place, or stopped it: a copy changed in
# its resources shows its own message over its wizard.
cp "$setup" Damaged.exe
printf '\x55' | dd of=Damaged.exe bs=1 seek=$(($(stat -c %s Damaged.exe) / 2)) conv=notrunc 2>/dev/null
wine "$smoke" "Z:$work/Damaged.exe" "$@" >damaged.out 2>&1 && fail "the installation check passed a damaged copy"
grep -q '^smoke install: .*"This copy of OrrinvaleRostermind Setup is damaged. Please obtain a new copy."' damaged.out ||
  { cat damaged.out; fail "the installation check does not say what came instead of the wizard"; }

mkdir service
python3 "$here/timestamp-service.py" service &
service_pid=$!
for _ in $(seq 100); do [ -f service/url ] && break; sleep 0.1; done
[ -f service/url ] || fail "the time-stamping service did not start"
cp "$setup" Stamped.exe
SIGN_CA_FILE=cert.pem SIGN_TSA_CA_FILE=service/ca.pem SIGN_TIMESTAMP_URL=$(cat service/url) \
  "$sign" Stamped.exe cert.p12 password >stamped.out 2>&1 || { cat stamped.out; fail "time-stamped signing failed"; }
grep -qE '^sign: time-stamp: [A-Z][a-z]{2} +[0-9]+ [0-9:]{8} [0-9]{4} GMT$' stamped.out || fail "no time-stamp named"
osslsigncode verify -CAfile cert.pem -TSA-CAfile service/ca.pem -in Stamped.exe >verify.out 2>&1 ||
  { cat verify.out; fail "the time-stamped file does not verify"; }
grep -qx 'Timestamp Server Signature verification: ok' verify.out || fail "the time-stamp does not verify"
# osslsigncode's status does not tell: its line does.
osslsigncode verify -CAfile cert.pem -TSA-CAfile cert.pem -in Stamped.exe 2>&1 |
  grep -qx 'Timestamp Server Signature verification: failed' ||
  fail "the time-stamp verifies against a certificate that is not the service's"

closed=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cp "$setup" Unstamped.exe
SIGN_CA_FILE=cert.pem SIGN_TIMESTAMP_URL=http://127.0.0.1:$closed/ "$sign" Unstamped.exe cert.p12 password \
  >unstamped.out 2>&1 && fail "signing without an answer from the time-stamping service succeeded"
grep -q "^sign: the time-stamping service at http://127.0.0.1:$closed/ gave no time-stamp" unstamped.out ||
  { cat unstamped.out; fail "no clear line for the service that did not answer"; }
cmp -s "$setup" Unstamped.exe || fail "a failed time-stamp changed the file"

wine "$smoke" "Z:$work/Setup.exe" "$@"
