"""One side of the two-host test, played by the module itself in a test host's network namespace.

    dravik_host.py ROLE NETWORK_INTERFACE     ROLE is robot or controller

Reads one JSON line from stdin, {"robot_type": "G1", "message_type": "HG", "send": values}, and
creates an interface of that kind bound to NETWORK_INTERFACE. The robot publishes the low state
in `values` every 10 ms and reports the first incoming command; the controller stores the
command in `values` (the module re-sends it every 2 ms) and reports the first low state. A report
is one line, "received " and JSON. Both keep sending until "stop" or the end of stdin, and give
up after 60 s, so a lost test never leaves them behind.
"""
import json
import os
import queue
import sys
import threading
import time

import dravik_interface as di

LIFETIME = 60.0
MOTOR_STATE = ("q", "dq", "ddq", "tau_est", "temperature", "voltage")
IMU = ("quat", "omega", "accel", "rpy")
COMMAND = ("q_target", "dq_target", "kp", "kd", "tau_ff")


def low_state(n, values):
    state = di.LowState(n)
    for name in MOTOR_STATE:
        setattr(state.motor, name, values["motor"][name])
    for name in IMU:
        setattr(state.imu, name, values["imu"][name])
    state.tick, state.mode_machine = values["tick"], values["mode_machine"]
    return state


def command(n, values):
    cmd = di.MotorCommand(n)
    for name in COMMAND:
        setattr(cmd, name, values[name])
    return cmd


def state_values(state):
    return {"motor": {name: getattr(state.motor, name) for name in ("q", "dq", "tau_est", "temperature", "voltage")},
            "imu": {name: getattr(state.imu, name) for name in IMU}, "mode_machine": state.mode_machine}


def command_values(cmd):
    return {name: getattr(cmd, name) for name in COMMAND}


def say(line):
    # One write, so that a line the module prints from its own threads cannot land inside it.
    os.write(sys.stdout.fileno(), (line + "\n").encode())


def stdin_lines():
    lines = queue.Queue()

    def pump():
        for line in sys.stdin:
            lines.put(line.strip())
        lines.put(None)

    threading.Thread(target=pump, daemon=True).start()
    return lines


def main():
    role, network_interface = sys.argv[1:3]
    lines = stdin_lines()
    try:
        start = json.loads(lines.get(timeout=LIFETIME))
    except (queue.Empty, TypeError):
        return 1
    iface = di.DravikInterface(network_interface, di.RobotType.__members__[start["robot_type"]],
                               di.MessageType.__members__[start["message_type"]])
    values = start["send"]
    n = iface.get_num_motors()
    if role == "robot":
        state = low_state(n, values)
        send, receive, arrived, report = (
            lambda: iface.publish_low_state(state), iface.read_incoming_command,
            lambda cmd: any(cmd.kp), command_values)
    else:
        iface.write_low_command(command(n, values))
        send, receive, arrived, report = (
            lambda: None, iface.read_low_state, lambda state: any(state.imu.quat), state_values)
    reported = False
    deadline = time.monotonic() + LIFETIME
    while time.monotonic() < deadline:
        send()
        if not reported and arrived(value := receive()):
            say("received " + json.dumps(report(value)))
            reported = True
        try:
            if lines.get(timeout=0.01) in ("stop", None):
                return 0
        except queue.Empty:
            pass
    say("timeout")
    return 1


if __name__ == "__main__":
    sys.exit(main())
