#!/usr/bin/env python3
"""An RFC 3161 time-stamping service of the tests' own, on a free port of 127.0.0.1 only.

    timestamp-service.py DIR

Makes a certificate authority and a time-stamping certificate in DIR (DIR/ca.pem is what a
time-stamp verifies against), answers each time-stamp request posted to it with a reply of
`openssl ts -reply`, and writes its URL to DIR/url once it listens. It serves until it is ended.
"""
import http.server
import os
import subprocess
import sys
import tempfile

CONFIG = """\
[ tsa ]
default_tsa = service

[ service ]
dir = {dir}
serial = $dir/serial
crypto_device = builtin
signer_cert = $dir/tsa.pem
certs = $dir/ca.pem
signer_key = $dir/tsa.key
signer_digest = sha256
default_policy = 1.3.6.1.4.1.4146.2.3
digests = sha1, sha256, sha384, sha512
accuracy = secs:1
ordering = yes
tsa_name = yes
ess_cert_id_chain = no
ess_cert_id_alg = sha256

[ tsa_certificate ]
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = critical, timeStamping
"""


def openssl(*args, **kwargs):
    subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kwargs)


def make_authority(folder):
    config = os.path.join(folder, "tsa.cnf")
    with open(config, "w") as out:
        out.write(CONFIG.format(dir=folder))
    with open(os.path.join(folder, "serial"), "w") as out:
        out.write("01\n")
    ca_key, ca = os.path.join(folder, "ca.key"), os.path.join(folder, "ca.pem")
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
            "/CN=OrrinvaleRostermind Test Time-Stamping Authority", "-keyout", ca_key, "-out", ca)
    request = os.path.join(folder, "tsa.csr")
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=OrrinvaleRostermind Test Time-Stamper",
            "-keyout", os.path.join(folder, "tsa.key"), "-out", request)
    openssl("x509", "-req", "-in", request, "-CA", ca, "-CAkey", ca_key, "-set_serial", "2", "-days", "2",
            "-extfile", config, "-extensions", "tsa_certificate", "-out", os.path.join(folder, "tsa.pem"))
    return config


class Service(http.server.BaseHTTPRequestHandler):
    config = ""

    def do_POST(self):
        query = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        with tempfile.TemporaryDirectory() as work:
            query_file, reply_file = os.path.join(work, "query.tsq"), os.path.join(work, "reply.tsr")
            with open(query_file, "wb") as out:
                out.write(query)
            made = subprocess.run(["openssl", "ts", "-reply", "-config", self.config, "-queryfile", query_file,
                                   "-out", reply_file], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            if made.returncode != 0:
                self.send_error(400, made.stderr.decode(errors="replace").strip()[:200])
                return
            with open(reply_file, "rb") as reply:
                body = reply.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, format, *args):
        pass


def main():
    folder = os.path.abspath(sys.argv[1])
    Service.config = make_authority(folder)
    server = http.server.HTTPServer(("127.0.0.1", 0), Service)
    url = "http://127.0.0.1:%d/" % server.server_address[1]
    with open(os.path.join(folder, "url.new"), "w") as out:
        out.write(url + "\n")
    os.rename(os.path.join(folder, "url.new"), os.path.join(folder, "url"))
    server.serve_forever()


if __name__ == "__main__":
    main()
