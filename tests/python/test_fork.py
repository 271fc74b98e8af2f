"""Children of a process that holds an interface: forked ones exit and cannot use DDS, spawned
ones can, and the parent keeps sending either way.

Each case runs fork_scenarios.py in its own session with a time limit; a case that hangs is
killed with every process it made and fails.
"""
import os
import re
import signal
import subprocess
import sys
from pathlib import Path

import pytest

pytestmark = pytest.mark.usefixtures("loopback_only")

SCENARIOS = Path(__file__).with_name("fork_scenarios.py")
TIMEOUT = 90.0

REFUSED = (r'child refused: this process was forked from one that already uses DDS, .*'
           r'Start child processes with the "spawn" or "forkserver" start method .*'
           r'or create interfaces only after forking\.')


def run_scenario(scenario, action):
    proc = subprocess.Popen([sys.executable, str(SCENARIOS), scenario, action], cwd=SCENARIOS.parent,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, start_new_session=True)
    try:
        out, err = proc.communicate(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        out, err = proc.communicate()
        pytest.fail(f"hung for {TIMEOUT} s\n{out}\n{err}")
    finally:
        try:
            os.killpg(proc.pid, signal.SIGKILL)   # a child left behind
        except ProcessLookupError:
            pass
    assert proc.returncode == 0, f"{out}\n{err}"
    return out


CASES = [
    # the inherited interface is released while the child's interpreter finalizes
    ("os.fork", "leave_alone", None),
    # every method of the inherited interface refuses; then it is released
    ("os.fork", "call_every_method", REFUSED),
    ("os.fork", "create_interface", REFUSED),
    # the child's attempts to publish leave the parent's samples to a peer intact
    ("observed-os.fork", "call_every_method", REFUSED),
    # multiprocessing with a start method
    ("fork", "create_interface", REFUSED),
    ("fork", "call_every_method", REFUSED),
    ("spawn", "create_interface", "child worked"),
    ("forkserver", "create_interface", "child worked"),
    # forked before the parent makes its interface
    ("interface-after-fork", "create_interface", "child worked"),
]


@pytest.mark.parametrize("scenario, action, child_says", CASES, ids=[f"{s}-{a}" for s, a, _ in CASES])
def test_child_exits_and_parent_keeps_sending(scenario, action, child_says):
    out = run_scenario(scenario, action)
    said = [line for line in out.splitlines() if line.startswith("child")]
    if child_says is None:
        assert said == []
    else:
        assert len(said) == 1 and re.fullmatch(child_says, said[0]), out
    assert "parent works" in out


def test_the_child_scenarios_call_every_method():
    import dravik_interface as di
    import fork_scenarios

    methods = {name for name, value in vars(di.DravikInterface).items()
               if not name.startswith("_") and not isinstance(value, staticmethod)}
    assert methods == set(fork_scenarios.METHOD_ARGUMENTS)
