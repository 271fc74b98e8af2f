"""Program for test_log_fork.py: a parent with one interface makes children with os.fork() that
exit at once: first one while its first record is still held in memory, then, once a flooding
peer keeps its state reader dropping samples (so that it logs), many more.

Run as `log_fork_scenario.py <children>` with an interpreter beside which a default_logconf.json
lies. Prints its process id, then "ready for the flood", waits for the flood, then prints how
many children hung (each is killed after a time limit) and exits normally, which writes out what
the parent's log stores hold.
"""
import os
import sys

import dravik_interface as di
from conftest import NETWORK_INTERFACE as LO, wait_until
from fork_scenarios import wait_for_child

# Global, as a program's would be: a child releases it only while its interpreter finalizes.
robot = None


def fork_children(count):
    """Children that exit the normal way at once; returns (hung, failed)."""
    hung = failed = 0
    for _ in range(count):
        pid = os.fork()
        if pid == 0:
            sys.exit(0)
        try:
            failed += wait_for_child(pid) != 0
        except AssertionError:   # it hung, and was killed
            hung += 1
    return hung, failed


def main(children):
    global robot
    robot = di.DravikInterface.create_g1(LO)
    first = fork_children(1)
    print(f"parent pid {os.getpid()}", flush=True)
    print("ready for the flood", flush=True)
    # The flood has reached the reader: from here on its one-entry queue drops samples.
    assert wait_until(lambda: robot.read_low_state().imu.quat[0]) == 1.0, "no state from the flooder"
    hung, failed = fork_children(children)
    print(f"children hung {hung + first[0]} failed {failed + first[1]}", flush=True)


if __name__ == "__main__":
    main(int(sys.argv[1]))
