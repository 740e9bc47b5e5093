"""The test site's certificates, and a browser profile that trusts them: shared
by the end-to-end harness and the benchmarks."""
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))


def make_certs(folder):
    """The test CA and the site's certificate in `folder` (made once, then kept)."""
    subprocess.run([os.path.join(HERE, "make_certs.sh"), folder], check=True,
                   stdout=subprocess.DEVNULL)


def trust_test_ca(nssdb, certs, nickname):
    """A new NSS database in `nssdb` (the engine's ~/.pki/nssdb) trusting the test CA."""
    os.makedirs(nssdb, exist_ok=True)
    subprocess.run(["certutil", "-d", f"sql:{nssdb}", "-N", "--empty-password"], check=True)
    subprocess.run(["certutil", "-d", f"sql:{nssdb}", "-A", "-t", "C,,", "-n", nickname,
                    "-i", os.path.join(certs, "ca.pem")], check=True)
