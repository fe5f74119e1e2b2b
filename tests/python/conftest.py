"""What the Python package's tests share: a tmux server of their own, bounded waits."""

import os
import shlex
import subprocess
import sys
import time
import uuid

import pytest

SOURCE_DIR = os.environ.get("KX_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))


def wait_for(condition, seconds=20.0, every=0.05):
    """Waits up to `seconds` for condition() to be true; its last answer."""
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        if condition():
            return True
        time.sleep(every)
    return condition()


class Tmux:
    """A tmux server of its own with one pane of the given size running a command."""

    def __init__(self, columns=80, rows=25):
        self.socket = f"kx-py-{os.getpid()}-{uuid.uuid4().hex[:8]}"
        self.columns, self.rows = columns, rows

    def run(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", *args],
                              capture_output=True, text=True, timeout=10, check=check)

    def start(self, command, env=None):
        """Runs the command in the pane; its exit status lands in a file the pane's shell
        writes, and the pane stays for its last screen to be read."""
        self.status_file = f"/tmp/{self.socket}.status"
        environment = " ".join(f"{k}={shlex.quote(v)}" for k, v in (env or {}).items())
        shell = f"env {environment} {command}; echo $? > {self.status_file}; sleep 60"
        self.run("new-session", "-d", "-x", str(self.columns), "-y", str(self.rows),
                 "sh", "-c", shell)

    def screen(self):
        return self.run("capture-pane", "-p", "-t", "0", check=False).stdout

    def keys(self, *keys):
        self.run("send-keys", "-t", "0", *keys)

    def status(self):
        try:
            with open(self.status_file) as f:
                text = f.read().strip()
            return int(text) if text else None
        except FileNotFoundError:
            return None

    def close(self):
        self.run("kill-server", check=False)
        if hasattr(self, "status_file") and os.path.exists(self.status_file):
            os.remove(self.status_file)


@pytest.fixture
def tmux():
    pane = Tmux()
    yield pane
    pane.close()


def python_command(script, *args):
    """The shell command that runs a script with this test's Python and package."""
    return " ".join(shlex.quote(a) for a in [sys.executable, script, *args])


def package_env():
    return {"PYTHONPATH": os.environ.get("PYTHONPATH", ""), "TERM": "xterm-256color",
            "PYTHONDONTWRITEBYTECODE": "1"}
