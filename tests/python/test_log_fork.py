"""The log system across os.fork(), in the program shapes that used to hang or repeat records:
logging configured beside the interpreter, a child made while the parent's first record is held
in memory, then a peer flooding the parent so that it logs dropped samples, and many children
made meanwhile. Every child exits at once; none may hang, and the parent's records are in its log
file once.
"""
import json
import os
import re
import subprocess
import sys
import sysconfig
from pathlib import Path

import pytest

from conftest import WAIT_LIMIT

pytestmark = pytest.mark.usefixtures("loopback_only")

HERE = Path(__file__).resolve().parent
CHILDREN = 150
# Bursts of states, faster than the parent's handler takes them: it drops samples and logs each
# drop, a few MB a minute rather than the hundreds a tight loop would make.
FLOOD = """
import time
import dravik_interface as di
robot = di.DravikInterface.create_g1("lo")
state = di.LowState(29)
state.imu.quat = [1.0, 0.0, 0.0, 0.0]
while True:
    for _ in range(20):
        robot.publish_low_state(state)
    time.sleep(0.002)
"""


@pytest.fixture(scope="module")
def private_python(tmp_path_factory):
    """An interpreter binary of its own (a venv made with --copies), so that a
    default_logconf.json can lie beside it; it imports the module from the test's environment."""
    venv = tmp_path_factory.mktemp("logging") / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--copies", "--without-pip", str(venv)], check=True)
    return venv / "bin" / "python"


@pytest.mark.parametrize("store", ["FILE", "ASYNCFILE"])
def test_children_exit_and_the_parents_records_are_written_once(private_python, tmp_path, store):
    log = tmp_path / "parent.LOG"
    conf = {"Policy": {"/": {"Level": "ALL", "Store": "s"}},
            "Store": {"s": {"Type": store, "FileName": str(log), "FileWriteInter": 2000}}}
    (private_python.parent / "default_logconf.json").write_text(json.dumps(conf))
    env = dict(os.environ, PYTHONPATH=os.pathsep.join([sysconfig.get_paths()["purelib"], str(HERE)]))
    scenario = subprocess.Popen([str(private_python), str(HERE / "log_fork_scenario.py"), str(CHILDREN)],
                                cwd=HERE, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    flooder = None
    try:
        said = []
        for line in scenario.stdout:
            said.append(line)
            if line.startswith("ready for the flood"):
                # On the test's own interpreter, which has no log configuration.
                flooder = subprocess.Popen([sys.executable, "-c", FLOOD], stdout=subprocess.DEVNULL)
                break
        out, err = scenario.communicate(timeout=WAIT_LIMIT + CHILDREN * 25)
        out = "".join(said) + out
    finally:
        scenario.kill()
        if flooder:
            flooder.kill()
            flooder.wait()
    assert scenario.returncode == 0, out + err
    assert "children hung 0 failed 0" in out, out + err
    parent = re.search(r"parent pid (\d+)", out).group(1)

    records = [line for path in sorted(tmp_path.glob("parent.LOG*")) for line in path.read_text().splitlines()]
    pids = {re.match(r"\[[^]]*\] \[\w+\] \[(\d+)\]", line).group(1) for line in records}
    assert pids == {parent}, "a child wrote to the parent's log"
    assert sum("Dds model inited default" in line for line in records) == 1
    assert any("evicted" in line for line in records), "the flood made the parent log nothing"
