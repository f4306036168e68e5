# Loaded by the tests that time-stamp: the RFC 3161 service of timestamp-service.py, started in
# folder FOLDER (its URL in FOLDER/url, its CA in FOLDER/ca.pem once it answers), its pid kept
# in FOLDER.pid.
#   start_timestamp_service FOLDER
start_timestamp_service() {
  mkdir -p "$1"
  python3 "$BATS_TEST_DIRNAME/timestamp-service.py" "$1" 3>&- &
  echo $! >"$1.pid"
  for _ in $(seq 100); do [ -f "$1/url" ] && break; sleep 0.1; done
}

#   stop_timestamp_service FOLDER
stop_timestamp_service() {
  [ ! -f "$1.pid" ] || kill "$(cat "$1.pid")" 2>/dev/null || true
}
