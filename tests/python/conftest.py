"""Shared helpers for the module's tests.

Tests that construct interfaces open DDS entities, so they must run inside the private
loopback-only network namespace of scripts/netns-exec and always name the interface "lo".
The one exception is the two-host test: its interfaces live in two test hosts it builds from
there (`two_hosts`), joined only to each other, and bind to the hosts' veth names.
"""
import os
import queue
import socket
import subprocess
import sys
import threading
import time
from pathlib import Path

import pytest

NETWORK_INTERFACE = "lo"


@pytest.fixture(scope="session")
def loopback_only():
    links = sorted(name for _, name in socket.if_nameindex())
    if links != ["lo"]:
        pytest.fail(f"DDS tests need a namespace with only lo (found {links}); "
                    "run them through scripts/netns-exec")


# The one time limit of the tests' waits: it guards against hanging, never measures speed.
WAIT_LIMIT = 30.0


def wait_until(read, accept=bool, timeout=WAIT_LIMIT):
    """Polls `read()` until `accept(value)` holds; returns the last value either way."""
    deadline = time.monotonic() + timeout
    value = read()
    while not accept(value) and time.monotonic() < deadline:
        time.sleep(0.01)
        value = read()
    return value


# ---- two test hosts ---------------------------------------------------------------------------

HOST_PROGRAM = Path(__file__).resolve().parents[1] / "peers" / "dravik_host.py"
# (veth name, address): documentation addresses, on a link that joins only the two hosts.
ROBOT_LINK = ("veth-robot", "192.0.2.1/24")
CONTROLLER_LINK = ("veth-ctrl", "192.0.2.2/24")


def run_tool(*command):
    return subprocess.run(command, capture_output=True, text=True, timeout=WAIT_LIMIT)


def network_namespace(pid):
    try:
        return os.readlink(f"/proc/{pid}/ns/net")
    except OSError:   # the process has ended
        return None


class Host:
    """A test host: a network namespace of its own, held by a small process, in which the test
    runs tests/peers/dravik_host.py.

    The namespace, and so the veth pair, outlives the program: a side that shuts down while the
    other is still running keeps its link, as on real hosts. The holder ends when our end of its
    stdin closes, so it does not outlive the test either. Every wait on the program is bounded.
    """

    def __init__(self, role, link):
        self.role, self.link = role, link
        self.proc, self.output, self._lines = None, [], queue.Queue()
        self.holder = subprocess.Popen(["unshare", "--net", "--", "cat"], stdin=subprocess.PIPE,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)

    def wait_until_separate(self):
        own = network_namespace("self")
        wait_until(lambda: network_namespace(self.holder.pid), lambda ns: ns != own)
        if network_namespace(self.holder.pid) in (own, None):
            ended = self.holder.poll() is not None
            pytest.fail(f"{self.role} host: no network namespace of its own within {WAIT_LIMIT} s"
                        + (f" (unshare: {self.holder.stderr.read().strip()})" if ended else ""))

    def run(self, *command):
        """Runs a command in this host's network namespace; fails if it does."""
        done = run_tool("nsenter", "--target", str(self.holder.pid), "--net", "--", *command)
        assert done.returncode == 0, f"{self.role} host: {' '.join(command)}: {done.stderr}"
        return done.stdout

    def start(self, line):
        """Starts the program in this host and hands it its first stdin line."""
        self.proc = subprocess.Popen(["nsenter", "--target", str(self.holder.pid), "--net", "--",
                                      sys.executable, str(HOST_PROGRAM), self.role, self.link],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     text=True)
        self._reader = threading.Thread(target=self._collect, daemon=True)
        self._reader.start()
        self.send(line)

    def _collect(self):
        for line in self.proc.stdout:
            self.output.append(line.rstrip("\n"))
            self._lines.put(self.output[-1])
        self._lines.put(None)

    def expect(self, prefix, timeout=WAIT_LIMIT):
        """Returns the rest of the program's next output line that starts with `prefix`."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                line = self._lines.get(timeout=max(deadline - time.monotonic(), 0))
            except queue.Empty:
                line = None
            if line is None:
                self._lines.put(None)   # later waits end at once too
                pytest.fail(f"{self.role} host: no line starting with {prefix!r} within {timeout} s "
                            f"(exit code {self.proc.poll()}); its output:\n" + "\n".join(self.output))
            if line.startswith(prefix):
                return line[len(prefix):]

    def send(self, line):
        try:
            self.proc.stdin.write(line + "\n")
            self.proc.stdin.flush()
        except BrokenPipeError:
            pytest.fail(f"{self.role} host: the program exited early (code {self.proc.wait()}); its output:\n"
                        + "\n".join(self.output))

    def stop(self):
        """Tells the program to finish; returns its exit code."""
        self.send("stop")
        try:
            return self.proc.wait(timeout=WAIT_LIMIT)
        except subprocess.TimeoutExpired:
            pytest.fail(f"{self.role} host: the program did not exit within {WAIT_LIMIT} s of stop; "
                        "its output:\n" + "\n".join(self.output))

    def kill_program(self):
        if self.proc:
            if self.proc.poll() is None:
                self.proc.kill()
            self.proc.wait()
            self._reader.join(timeout=WAIT_LIMIT)

    def kill_holder(self):
        self.holder.kill()
        self.holder.communicate()


@pytest.fixture(scope="session")
def veth_capable(loopback_only):
    # Tried in a throwaway namespace, which takes the pair with it when the command ends.
    probe = run_tool("unshare", "--net", "--", "ip", "link", "add", "probe0", "type", "veth", "peer", "name", "probe1")
    if probe.returncode != 0:
        pytest.skip(f"this machine cannot create a veth pair (needs CAP_NET_ADMIN and veth): {probe.stderr.strip()}")


@pytest.fixture
def two_hosts(veth_capable):
    """(robot, controller): two hosts joined by a veth pair with multicast on, and to nothing else.

    Each end is made directly in its host's namespace, so the pair never touches the test's own
    namespace. On every way out the programs are killed first, then the holders; the namespaces
    and the pair go with the last of them.
    """
    robot, controller = hosts = [Host("robot", ROBOT_LINK[0]), Host("controller", CONTROLLER_LINK[0])]
    try:
        for host in hosts:
            host.wait_until_separate()   # before that, the pair would land in our own namespace
        made = run_tool("ip", "link", "add", ROBOT_LINK[0], "netns", str(robot.holder.pid), "type", "veth",
                        "peer", "name", CONTROLLER_LINK[0], "netns", str(controller.holder.pid))
        assert made.returncode == 0, f"creating the veth pair failed: {made.stderr}"
        for host, (link, address) in ((robot, ROBOT_LINK), (controller, CONTROLLER_LINK)):
            # lo as on any host: the DDS library stops its receive threads by sending itself a packet.
            host.run("ip", "link", "set", "lo", "up")
            host.run("ip", "address", "add", address, "dev", link)
            host.run("ip", "link", "set", link, "multicast", "on", "up")
        for host in hosts:
            wait_until(lambda: host.run("ip", "-o", "link", "show", "dev", host.link), lambda out: "state UP" in out)
            assert "state UP" in host.run("ip", "-o", "link", "show", "dev", host.link), \
                f"{host.role} host: {host.link} has no carrier"
        yield robot, controller
    finally:
        for host in hosts:
            host.kill_program()
        for host in hosts:
            host.kill_holder()
    links = sorted(name for _, name in socket.if_nameindex())
    assert links == ["lo"], f"the test's own namespace gained links: {links}"
