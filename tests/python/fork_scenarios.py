"""Programs for test_fork.py: one process that holds an interface and makes a child.

Run as `fork_scenarios.py <scenario> <child action>`; exits 0 when the child and the parent
behaved, and prints what the child saw. Every wait for a child is bounded, so a child that hangs
is killed and reported instead of hanging the run.
"""
import gc
import multiprocessing
import os
import sys
import time
import traceback

import dravik_interface as di
from conftest import NETWORK_INTERFACE as LO, wait_until

CHILD_TIMEOUT = 20.0

# Kept global on purpose: a forked child then releases the inherited interface only while the
# interpreter finalizes, the path on which it used to wait forever.
robot = None

# quat[0] of the low states in the observed scenario, by sender
BEFORE_STATE, CHILD_STATE, AFTER_STATE = 0.5, 1.0, 2.0


def low_state(quat0):
    state = di.LowState(29)
    state.imu.quat = [quat0, 0.0, 0.0, 0.0]
    return state


def command(value):
    cmd = di.MotorCommand(29)
    cmd.q_target = [value] * 29
    return cmd


def assert_own_commands_come_back(iface, value):
    """The interface's command thread sends, and its reader receives, a command stored now."""
    iface.write_low_command(command(value))
    got = wait_until(lambda: iface.read_incoming_command().q_target[0], lambda q: q == value)
    assert got == value, f"sent q={value}, received q={got}"


# ---- what a child does -------------------------------------------------------------------

def leave_alone():
    pass


# Arguments for every method of the class; test_fork.py checks that no method is missing here.
METHOD_ARGUMENTS = {
    "read_low_state": (), "read_wireless_controller": (), "read_odom_state": (),
    "read_incoming_command": (), "write_low_command": (command(0.5),),
    "set_control_mode": (di.ControlMode.AB,), "get_control_mode": (),
    "publish_low_state": (low_state(CHILD_STATE),),
    "publish_wireless_controller": (di.WirelessController(),), "publish_odom_state": (di.OdomState(),),
    "create_zero_command": (), "get_default_kp": (), "get_default_kd": (), "get_config": (),
    "get_num_motors": (), "get_robot_name": (),
}


def call_every_method():
    """Calls every method of the inherited interface, reports the one refusal they all give, checks
    that what touches no interface still works, then releases the interface."""
    global robot
    refusals = set()
    for name, args in METHOD_ARGUMENTS.items():
        try:
            result = getattr(robot, name)(*args)
        except RuntimeError as e:
            refusals.add(str(e))
        else:
            raise AssertionError(f"{name} returned {result!r} in the child")
    assert len(refusals) == 1, refusals
    print(f"child refused: {refusals.pop()}", flush=True)
    assert di.G1_HG_CONFIG.num_motors == di.G1_NUM_MOTOR == 29
    assert len(di.MotorCommand(29).kp) == 29 and di.RobotType.G1 == di.RobotType(0)
    robot = None
    gc.collect()


def create_interface():
    """Makes an interface of its own, reports the refusal, or uses the interface."""
    try:
        own = di.DravikInterface.create_g1(LO)
    except RuntimeError as e:
        print(f"child refused: {e}", flush=True)
        return
    assert_own_commands_come_back(own, 2.5)
    print("child worked", flush=True)


CHILD_ACTIONS = {f.__name__: f for f in (leave_alone, call_every_method, create_interface)}


# ---- how the child is made ---------------------------------------------------------------

def wait_for_child(pid):
    deadline = time.monotonic() + CHILD_TIMEOUT
    while time.monotonic() < deadline:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            return os.waitstatus_to_exitcode(status)
        time.sleep(0.02)
    os.kill(pid, 9)
    os.waitpid(pid, 0)
    raise AssertionError(f"the child did not exit within {CHILD_TIMEOUT} s")


def os_fork(action):
    """The child returns to the interpreter and exits the normal way, with finalization."""
    pid = os.fork()
    if pid == 0:
        action()
        sys.exit(0)
    assert wait_for_child(pid) == 0, "the child failed"


def multiprocessing_child(method, action):
    child = multiprocessing.get_context(method).Process(target=action)
    child.start()
    child.join(CHILD_TIMEOUT)
    if child.is_alive():
        child.kill()
        child.join()
        raise AssertionError(f"the child did not exit within {CHILD_TIMEOUT} s")
    assert child.exitcode == 0, "the child failed"


def observe(events):
    """A peer process's view of the parent's low states: reports each marker when first seen."""
    own = di.DravikInterface.create_g1(LO)
    seen = set()
    deadline = time.monotonic() + 4 * CHILD_TIMEOUT
    while AFTER_STATE not in seen and time.monotonic() < deadline:
        value = own.read_low_state().imu.quat[0]
        if value not in seen and value != 0.0:
            seen.add(value)
            events.put(value)
        time.sleep(0.001)


def next_event(events, publish):
    """Publishes (at most 200 times, 20 ms apart) until the observer reports a marker."""
    for _ in range(200):
        publish()
        time.sleep(0.02)
        if not events.empty():
            return events.get()
    return None


def observed_os_fork(action):
    """What the child does must not cost the parent its later publications at a peer."""
    spawn = multiprocessing.get_context("spawn")
    events = spawn.Queue()
    observer = spawn.Process(target=observe, args=(events,))
    observer.start()
    try:
        assert next_event(events, lambda: robot.publish_low_state(low_state(BEFORE_STATE))) == BEFORE_STATE
        pid = os.fork()
        if pid == 0:
            # Straight out, past this process's multiprocessing state; the other cases cover the
            # normal exit.
            try:
                action()
            except BaseException:
                traceback.print_exc()
                os._exit(1)
            os._exit(0)
        assert wait_for_child(pid) == 0, "the child failed"
        got = next_event(events, lambda: robot.publish_low_state(low_state(AFTER_STATE)))
        assert got == AFTER_STATE, f"the observer saw {got} instead of the parent's state"
    finally:
        observer.join(CHILD_TIMEOUT)
        observer.kill()


def main(scenario, action_name):
    global robot
    action = CHILD_ACTIONS[action_name]
    if scenario == "interface-after-fork":
        # The advice of the refusal: the parent makes its interface only once the child exists.
        multiprocessing_child("fork", action)
        robot = di.DravikInterface.create_g1(LO)
    else:
        robot = di.DravikInterface.create_g1(LO)
        if scenario == "os.fork":
            os_fork(action)
        elif scenario == "observed-os.fork":
            observed_os_fork(action)
        else:
            multiprocessing_child(scenario, action)
    assert_own_commands_come_back(robot, 1.25)
    print("parent works", flush=True)


if __name__ == "__main__":
    main(*sys.argv[1:])
