#!/usr/bin/env bats
# sign.sh as a release runs it, on copies of the build's Setup.exe, with throwaway certificates
# made here and a time-stamping service of the test's own: what it signs verifies by SHA-256
# and installs; what it refuses (a wrong password, a wrong CA, a service that is down or
# silent, an unknown setting) it refuses with its own line, leaving the file as it was.
# SETUP_EXE, SMOKE_EXE and the stand-ins' Z: paths PROGRAM, GUIDE, LICENSE, README come from
# the environment.

bats_require_minimum_version 1.5.0
bats_load_library bats-support
bats_load_library bats-assert
load timestamp-service

setup_file() {
  export SIGN="$BATS_TEST_DIRNAME/../../../buildtools/release/sign.sh"
  export WORK="$BATS_FILE_TMPDIR"
  cd "$WORK"
  printf 'throwaway-%s\n' "$$$RANDOM" >password
  openssl req -x509 -newkey rsa:2048 -nodes -subj "/CN=OrrinvaleRostermind Test Signer" -days 1 \
    -keyout key.pem -out cert.pem 2>/dev/null
  openssl pkcs12 -export -inkey key.pem -in cert.pem -out cert.p12 -passout file:password
  # Without a password: an empty one, and one with no protection at all.
  openssl pkcs12 -export -inkey key.pem -in cert.pem -out empty.p12 -passout pass:
  openssl pkcs12 -export -inkey key.pem -in cert.pem -out bare.p12 -keypbe NONE -certpbe NONE -nomac -passout pass:
  printf 'not-the-password\n' >wrong
  # A signer an authority of its own vouches for, the authority's certificate in the file too.
  openssl req -x509 -newkey rsa:2048 -nodes -subj "/CN=OrrinvaleRostermind Test Authority" -days 1 \
    -keyout ca.key -out ca.pem 2>/dev/null
  openssl req -newkey rsa:2048 -nodes -subj "/CN=OrrinvaleRostermind Test Issued Signer" \
    -keyout issued.key -out issued.csr 2>/dev/null
  printf 'extendedKeyUsage = codeSigning\n' >issued.ext
  openssl x509 -req -in issued.csr -CA ca.pem -CAkey ca.key -set_serial 7 -days 1 -extfile issued.ext \
    -out issued.pem 2>/dev/null
  openssl pkcs12 -export -inkey issued.key -in issued.pem -certfile ca.pem -out issued.p12 -passout file:password

  # Names a signing of old would have taken for its own, one of them a link to someone's file.
  cp "$SETUP_EXE" Setup.exe
  chmod 0755 Setup.exe
  echo "someone's own file" >victim
  echo "someone's own signing" >Setup.exe.signing
  ln -s victim Setup.exe.signing.log
  SIGN_CA_FILE=cert.pem "$SIGN" Setup.exe cert.p12 password >signed.out 2>&1 || true
  osslsigncode verify -CAfile cert.pem -in Setup.exe >signed.verify 2>&1 || true

  start_timestamp_service service
  cp "$SETUP_EXE" Stamped.exe
  SIGN_CA_FILE=cert.pem SIGN_TSA_CA_FILE=service/ca.pem SIGN_TIMESTAMP_URL=$(cat service/url) \
    "$SIGN" Stamped.exe cert.p12 password >stamped.out 2>&1 || true
}

teardown_file() {
  stop_timestamp_service "$WORK/service"
}

setup() {
  cd "$WORK"
}

# A copy of the build's Setup.exe to sign in a test of its own.
fresh() {
  cp "$SETUP_EXE" "$1"
}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

@test "the unsigned file does not verify" {
  run -1 osslsigncode verify -CAfile cert.pem -in "$SETUP_EXE"
}

@test "signing says the file is signed and verified" {
  assert_equal "$(cat signed.out)" "sign: Setup.exe signed and verified
sign: signer: /CN=OrrinvaleRostermind Test Signer
sign: certificate SHA-256: $(openssl x509 -outform DER -in cert.pem | sha256sum | cut -d' ' -f1)
sign: time-stamp: none"
}

@test "the signed file verifies against its certificate" {
  run grep -c '^Signature verification: ok$' signed.verify
  assert_output 1
}

@test "the signature's digest is SHA-256, as osslsigncode reports it" {
  run grep -E '^Message digest algorithm *:' signed.verify
  assert_output "Message digest algorithm  : SHA256
Message digest algorithm: SHA256"
}

@test "the signed file keeps the mode of the one it replaced" {
  assert_equal "$(stat -c %a Setup.exe)" 755
}

@test "the signing writes through no link" {
  assert_equal "$(cat victim)" "someone's own file"
  [ -L Setup.exe.signing.log ]
}

@test "the signing takes no file it did not make" {
  assert_equal "$(cat Setup.exe.signing)" "someone's own signing"
}

@test "the signing leaves no temporaries" {
  assert_equal "$(ls Setup.exe.*)" "Setup.exe.signing
Setup.exe.signing.log"
}

@test "the password is never printed" {
  run grep -qF "$(cat password)" signed.out
  assert_failure
}

@test "a changed byte no longer verifies" {
  cp Setup.exe Changed.exe
  printf '\x90' | dd of=Changed.exe bs=1 seek=1040 conv=notrunc 2>/dev/null
  run -1 osslsigncode verify -CAfile cert.pem -in Changed.exe
}

@test "a wrong password is refused before signing, naming the file, and changes nothing" {
  fresh Wrong.exe
  SIGN_CA_FILE=cert.pem run -2 "$SIGN" Wrong.exe cert.p12 wrong
  assert_output "sign: SIGN_PKCS12=cert.p12: the password in SIGN_PASSWORD_FILE=wrong does not open it"
  cmp "$SETUP_EXE" Wrong.exe
}

@test "a PKCS#12 with an empty password signs without a password file" {
  fresh Empty.exe
  SIGN_CA_FILE=cert.pem run -0 "$SIGN" Empty.exe empty.p12
  assert_line "sign: signer: /CN=OrrinvaleRostermind Test Signer"
  run -0 osslsigncode verify -CAfile cert.pem -in Empty.exe
}

@test "a PKCS#12 without any protection signs with an empty password file argument" {
  fresh Bare.exe
  SIGN_CA_FILE=cert.pem run -0 "$SIGN" Bare.exe bare.p12 ""
  assert_line "sign: Bare.exe signed and verified"
  run -0 osslsigncode verify -CAfile cert.pem -in Bare.exe
}

@test "a PKCS#12 with a password and no password file is refused, naming the setting" {
  SIGN_CA_FILE=cert.pem run -2 "$SIGN" --check cert.p12
  assert_output "sign: SIGN_PKCS12=cert.p12: it has a password; give the file that holds it as SIGN_PASSWORD_FILE="
}

@test "a self-signed certificate without SIGN_CA_FILE is refused before signing, naming SIGN_CA_FILE" {
  fresh Untrusted.exe
  run -2 "$SIGN" Untrusted.exe cert.p12 password
  assert_output "sign: SIGN_PKCS12=cert.p12: its certificate (/CN=OrrinvaleRostermind Test Signer) does not verify against the system's certificates (self-signed certificate); give the certificates of its authority, or a self-signed certificate itself, as SIGN_CA_FILE="
  cmp "$SETUP_EXE" Untrusted.exe
}

@test "a certificate its authority vouches for signs against the authority's certificate" {
  fresh Issued.exe
  SIGN_CA_FILE=ca.pem run -0 "$SIGN" Issued.exe issued.p12 password
  assert_line "sign: signer: /CN=OrrinvaleRostermind Test Issued Signer"
  run -0 osslsigncode verify -CAfile ca.pem -in Issued.exe
}

@test "a certificate whose authority the system does not know is refused, naming SIGN_CA_FILE" {
  run -2 "$SIGN" --check issued.p12 password
  assert_output "sign: SIGN_PKCS12=issued.p12: its certificate (/CN=OrrinvaleRostermind Test Issued Signer) does not verify against the system's certificates (self-signed certificate in certificate chain); give the certificates of its authority, or a self-signed certificate itself, as SIGN_CA_FILE="
}

@test "a certificate that another CA file does not vouch for is refused, naming the file" {
  SIGN_CA_FILE=service/ca.pem run -2 "$SIGN" --check cert.p12 password
  assert_output --partial "its certificate (/CN=OrrinvaleRostermind Test Signer) does not verify against SIGN_CA_FILE=service/ca.pem ("
}

@test "the check of the signing inputs passes good ones, signing nothing" {
  SIGN_CA_FILE=cert.pem SIGN_TSA_CA_FILE=service/ca.pem SIGN_TIMESTAMP_URL=http://127.0.0.1:1/ \
    run -0 "$SIGN" --check cert.p12 password
  assert_output ""
}

@test "the check without signing passes when no signing setting is given" {
  run -0 "$SIGN" --check
  assert_output ""
}

@test "an unknown SIGN_ setting is refused with the list of the known ones" {
  SIGN_TIMESTAMP=http://127.0.0.1:1/ run -2 "$SIGN" --check cert.p12 password
  assert_output "sign: SIGN_TIMESTAMP= is not a signing setting; they are: SIGN_PKCS12= SIGN_PASSWORD_FILE= SIGN_TIMESTAMP_URL= SIGN_TIMESTAMP_TIMEOUT= SIGN_CA_FILE= SIGN_TSA_CA_FILE="
}

@test "an unknown SIGN_ setting is refused also when nothing is signed" {
  SIGN_PKCS=cert.p12 run -2 "$SIGN" --check
  assert_output --partial "sign: SIGN_PKCS= is not a signing setting; they are: SIGN_PKCS12="
}

@test "a signing setting without SIGN_PKCS12 is refused" {
  SIGN_TIMESTAMP_URL=http://127.0.0.1:1/ run -2 "$SIGN" --check
  assert_output "sign: SIGN_TIMESTAMP_URL= is given, but nothing is signed without SIGN_PKCS12="
}

@test "a TSA CA file without a time-stamping service is refused" {
  SIGN_CA_FILE=cert.pem SIGN_TSA_CA_FILE=service/ca.pem run -2 "$SIGN" --check cert.p12 password
  assert_output "sign: SIGN_TSA_CA_FILE= is given, but there is no time-stamp without SIGN_TIMESTAMP_URL="
}

@test "a missing PKCS#12 is refused with its setting" {
  run -2 "$SIGN" --check missing.p12 password
  assert_output "sign: SIGN_PKCS12=missing.p12: no such readable file"
}

@test "a CA file that is missing or holds no certificate is refused with its setting" {
  SIGN_CA_FILE=missing.pem run -2 "$SIGN" --check cert.p12 password
  assert_output "sign: SIGN_CA_FILE=missing.pem: no such readable file"
  SIGN_CA_FILE=password run -2 "$SIGN" --check cert.p12 password
  assert_output "sign: SIGN_CA_FILE=password: holds no certificate in PEM form"
}

@test "a time-stamping wait that is not a number of seconds is refused" {
  SIGN_CA_FILE=cert.pem SIGN_TIMESTAMP_URL=http://127.0.0.1:1/ SIGN_TIMESTAMP_TIMEOUT=1m \
    run -2 "$SIGN" --check cert.p12 password
  assert_output "sign: SIGN_TIMESTAMP_TIMEOUT=1m: the seconds to wait, a whole number from 1 to 9999"
}

@test "the time-stamped file names the time" {
  run grep -cE '^sign: time-stamp: [A-Z][a-z]{2} +[0-9]+ [0-9:]{8} [0-9]{4} GMT$' stamped.out
  assert_output 1
}

@test "the time-stamp verifies against the service's certificate" {
  run -0 osslsigncode verify -CAfile cert.pem -TSA-CAfile service/ca.pem -in Stamped.exe
  assert_line "Timestamp Server Signature verification: ok"
}

@test "osslsigncode fails the time-stamp against a certificate that is not the service's" {
  run osslsigncode verify -CAfile cert.pem -TSA-CAfile cert.pem -in Stamped.exe
  assert_line "Timestamp Server Signature verification: failed"
}

@test "sign.sh refuses a time-stamp that does not verify against SIGN_TSA_CA_FILE, changing nothing" {
  fresh WrongTsa.exe
  SIGN_CA_FILE=cert.pem SIGN_TSA_CA_FILE=cert.pem SIGN_TIMESTAMP_URL=$(cat service/url) \
    run -1 "$SIGN" WrongTsa.exe cert.p12 password
  assert_line "sign: the time-stamp of WrongTsa.exe does not verify against SIGN_TSA_CA_FILE=cert.pem; nothing was signed:"
  refute_line --partial "signed and verified"
  cmp "$SETUP_EXE" WrongTsa.exe
}

@test "a time-stamping service that is down fails with its URL and the cause, changing nothing" {
  fresh Unstamped.exe
  port=$(free_port)
  SIGN_CA_FILE=cert.pem SIGN_TIMESTAMP_URL=http://127.0.0.1:$port/ run -1 "$SIGN" Unstamped.exe cert.p12 password
  assert_output "sign: the time-stamping service at http://127.0.0.1:$port/ gave no time-stamp: Connection refused; nothing was signed"
  cmp "$SETUP_EXE" Unstamped.exe
}

@test "a time-stamping service that answers with an HTTP error is named with its status" {
  fresh Refused.exe
  python3 -c 'import http.server
class Refusing(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", 0)))
        self.send_error(503, "Down for maintenance")
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Refusing)
print(server.server_address[1], flush=True)
server.serve_forever()' >refusing.port 3>&- &
  refusing=$!
  for _ in $(seq 100); do [ -s refusing.port ] && break; sleep 0.1; done
  port=$(cat refusing.port)
  SIGN_CA_FILE=cert.pem SIGN_TIMESTAMP_URL=http://127.0.0.1:$port/ run -1 "$SIGN" Refused.exe cert.p12 password
  kill "$refusing"
  assert_output "sign: the time-stamping service at http://127.0.0.1:$port/ gave no time-stamp: HTTP status 503, reason=Down for maintenance; nothing was signed"
  cmp "$SETUP_EXE" Refused.exe
}

@test "a time-stamping service that never answers is given up after SIGN_TIMESTAMP_TIMEOUT" {
  fresh Silent.exe
  # Takes the connection and never answers.
  python3 -c 'import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(8)
print(s.getsockname()[1], flush=True); time.sleep(120)' >silent.port 3>&- &
  silent=$!
  for _ in $(seq 100); do [ -s silent.port ] && break; sleep 0.1; done
  port=$(cat silent.port)
  SIGN_CA_FILE=cert.pem SIGN_TIMESTAMP_URL=http://127.0.0.1:$port/ SIGN_TIMESTAMP_TIMEOUT=2 \
    run -1 "$SIGN" Silent.exe cert.p12 password
  kill "$silent"
  assert_output "sign: the time-stamping service at http://127.0.0.1:$port/ gave no time-stamp: no answer in 2 s (SIGN_TIMESTAMP_TIMEOUT=); nothing was signed"
  cmp "$SETUP_EXE" Silent.exe
}

@test "the installation check names the message a damaged copy shows in the wizard's place" {
  fresh Damaged.exe
  printf '\x55' | dd of=Damaged.exe bs=1 seek=$(($(stat -c %s Damaged.exe) / 2)) conv=notrunc 2>/dev/null
  run wine "$SMOKE_EXE" "Z:$WORK/Damaged.exe" "$PROGRAM" "$GUIDE" "$LICENSE" "$README"
  assert_failure
  assert_line --regexp '^smoke install: .*"This copy of OrrinvaleRostermind Setup is damaged. Please obtain a new copy."'
}

@test "the signed Setup.exe installs" {
  run -0 wine "$SMOKE_EXE" "Z:$WORK/Setup.exe" "$PROGRAM" "$GUIDE" "$LICENSE" "$README"
  assert_line --partial "smoke install: installed into"
}
