#!/usr/bin/env python3
"""The posting unit's program, run as stelvix-post@.service runs it: its
ExecStart= in the game's folder (WorkingDirectory=), the variables of the
instance's file (EnvironmentFile=), and the webhook as a credential
(LoadCredential=, a folder named by CREDENTIALS_DIRECTORY). A local HTTP
server takes curl's posts: each body arrives as the file's bytes, at the
address the credential holds, and while curl runs no process shows the
secret on its command line or in its environment. A failed post fails
the unit after the others were tried; a 503 is tried again; a missing body
is skipped; without the credential nothing is posted.

(PID 1 here may be no systemd, so the unit's lines are applied by the
test, not by systemd-run.)
  post_test.py SOURCE_DIR"""
import http.server
import os
import pathlib
import secrets
import shlex
import subprocess
import sys
import tempfile
import threading

source = pathlib.Path(sys.argv[1])
unit = (source / "packaging/systemd/stelvix-post@.service").read_text()
failures = []


def fail(text):
    failures.append(text)
    print("FAIL:", text)


def unit_lines(key):
    return [line.split("=", 1)[1] for line in unit.splitlines() if line.startswith(key + "=")]


def processes_showing(secret):
    """The processes whose command line or environment holds the secret."""
    found = []
    for entry in pathlib.Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        for part in ("cmdline", "environ"):
            try:
                data = (entry / part).read_bytes()
            except OSError:
                continue
            if secret.encode() in data:
                found.append(f"{entry.name} {part}: {data[:200]!r}")
    return found


class Hook(http.server.BaseHTTPRequestHandler):
    """Answers each post with the next planned status and keeps what came."""

    planned = []
    received = []
    secret = ""

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        shown = processes_showing(Hook.secret)
        Hook.received.append({"path": self.path, "type": self.headers.get("Content-Type"),
                              "body": body, "shown": shown})
        status = Hook.planned.pop(0) if Hook.planned else 204
        self.send_response(status)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Hook)
threading.Thread(target=server.serve_forever, daemon=True).start()
port = server.server_address[1]

work = pathlib.Path(tempfile.mkdtemp())
game = work / "srv-kyvorath"
game.mkdir()
etc = work / "etc"
etc.mkdir()
discord = b'{"embeds": [{"title": "Rim of Ashes, turn 48", "description": "\\u00e9 caf\\u00e9"}]}\n'
markdown = "**Rim of Ashes**, turn 48\n\n1. Hegemony of Vael — 31\n".encode()
(game / "discord.json").write_bytes(discord)
(game / "post.md").write_bytes(markdown)
Hook.secret = secrets.token_hex(16)
hook_path = f"/api/webhooks/1234/{Hook.secret}"


def run_unit(posts, credential=True):
    """Runs ExecStart= as the unit would, and returns its status and stderr."""
    (etc / "instance.conf").write_text(f'STELVIX_POSTS="{posts}"\n')
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8"}
    # EnvironmentFile=: the instance's NAME="value" lines.
    for line in (etc / "instance.conf").read_text().splitlines():
        name, value = line.split("=", 1)
        env[name] = shlex.split(value)[0]
    if credential:
        credentials = pathlib.Path(tempfile.mkdtemp(dir=work))
        (credentials / "webhook").write_text(f'url = "http://127.0.0.1:{port}{hook_path}"\n')
        (credentials / "webhook").chmod(0o400)
        env["CREDENTIALS_DIRECTORY"] = str(credentials)
    [command] = unit_lines("ExecStart")
    program = command.replace("/usr/libexec/stelvix/", str(source / "packaging/systemd") + "/")
    done = subprocess.run(shlex.split(program), cwd=game, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=120)
    for word in (command, program, *env.values()):
        if Hook.secret in word:
            fail("the secret is on the command line or in the environment")
    return done.returncode, done.stderr.decode()


def expect_posts(case, wanted):
    got = [(item["path"], item["type"], item["body"]) for item in Hook.received]
    if got != wanted:
        fail(f"{case}: received {got!r}")
    for item in Hook.received:
        if item["shown"]:
            fail(f"{case}: the secret shows in {item['shown']}")
    Hook.received.clear()


# The unit's lines that this test takes as systemd would.
for key, value in (("WorkingDirectory", "%f"), ("LoadCredential", "webhook:/etc/stelvix/%i.webhook")):
    if unit_lines(key) != [value]:
        fail(f"{key}= is {unit_lines(key)}")
if "-/etc/stelvix/%i.conf" not in unit_lines("EnvironmentFile"):
    fail("the unit reads no instance file")

json_type = "application/json"
md_type = "text/markdown; charset=utf-8"

# Two bodies and one the run did not write: both posted, the third named.
status, errors = run_unit("discord.json post.md slack.json")
if status != 0:
    fail(f"two bodies: status {status}: {errors}")
expect_posts("two bodies", [(hook_path, json_type, discord), (hook_path, md_type, markdown)])
if "slack.json: no such file, not posted" not in errors:
    fail(f"the missing body is not named: {errors}")

# A refused post fails the unit; the next body is still posted.
Hook.planned = [404]
status, errors = run_unit("discord.json post.md")
if status == 0:
    fail("a post answered 404 did not fail the unit")
expect_posts("refused", [(hook_path, json_type, discord), (hook_path, md_type, markdown)])
if "discord.json: not posted" not in errors:
    fail(f"the refused body is not named: {errors}")

# A server that is busy a moment (503) gets the body again.
Hook.planned = [503]
status, errors = run_unit("discord.json")
if status != 0:
    fail(f"retried post: status {status}: {errors}")
expect_posts("retried", [(hook_path, json_type, discord), (hook_path, json_type, discord)])

# Without the credential nothing is posted, and the unit fails.
status, errors = run_unit("discord.json", credential=False)
if status == 0 or "no webhook credential" not in errors:
    fail(f"without a credential: status {status}: {errors}")
expect_posts("no credential", [])

server.shutdown()
subprocess.run(["rm", "-rf", str(work)], check=True)
print(f"{len(failures)} failed" if failures else "posting unit ok")
sys.exit(1 if failures else 0)
