"""The deployment shape: a robot and its controller on two hosts that find each other by multicast.

Each host is a network namespace of its own holding one end of a veth pair (conftest.two_hosts).
The robot side (the bridge's state publisher, reading incoming commands) and the controller are
the module in two processes (tests/peers/dravik_host.py), each bound to its own veth name. A
receiving side keeps only samples whose CRC-32 checks out, so values that arrive whole, with no
CRC error printed on either host, show that both the values and their stamps crossed the link.
"""
import json

import pytest

# Cyclone's default discovery group: joined on a link only when discovery multicasts there.
DISCOVERY_GROUP = "239.255.0.1"


def state_to_send(n):
    # Distinct per motor and exact in float32, so a shifted or rounded entry shows.
    return {"motor": {"q": [0.25 * i - 3 for i in range(n)], "dq": [-0.5 * i for i in range(n)],
                      "ddq": [2.0 * i for i in range(n)], "tau_est": [0.125 * i for i in range(n)],
                      "temperature": [30 + i for i in range(n)], "voltage": [48.5 - 0.25 * i for i in range(n)]},
            "imu": {"quat": [0.5, 0.5, -0.5, 0.5], "omega": [1.0, -2.0, 3.0], "accel": [0.25, 0.5, 9.75],
                    "rpy": [0.125, -0.25, 1.5]},
            "tick": 4321, "mode_machine": 5}


def command_to_send(n):
    return {"q_target": [0.125 * i - 1 for i in range(n)], "dq_target": [-0.5 * i for i in range(n)],
            "kp": [10.0 + i for i in range(n)], "kd": [0.5 + 0.25 * i for i in range(n)],
            "tau_ff": [0.75 - 0.25 * i for i in range(n)]}


@pytest.mark.parametrize("robot_type, message_type, motors, carries", [
    ("G1", "HG", 29, {"voltage", "mode_machine"}),
    ("H1", "GO2", 19, set()),   # GO2 state has no voltage and no machine mode
])
def test_command_and_state_cross_a_veth_link(two_hosts, robot_type, message_type, motors, carries):
    robot, controller = two_hosts
    state, cmd = state_to_send(motors), command_to_send(motors)
    robot.start(json.dumps({"robot_type": robot_type, "message_type": message_type, "send": state}))
    controller.start(json.dumps({"robot_type": robot_type, "message_type": message_type, "send": cmd}))

    got_cmd = json.loads(robot.expect("received "))
    got_state = json.loads(controller.expect("received "))
    for host in (robot, controller):
        assert DISCOVERY_GROUP in host.run("ip", "maddr", "show", "dev", host.link), \
            f"{host.role} host: discovery did not join {DISCOVERY_GROUP} on {host.link}"
    assert [robot.stop(), controller.stop()] == [0, 0], robot.output + controller.output

    assert got_cmd == cmd
    expected = {"motor": {name: state["motor"][name] for name in ("q", "dq", "tau_est", "temperature")},
                "imu": state["imu"], "mode_machine": state["mode_machine"] if "mode_machine" in carries else 0}
    expected["motor"]["voltage"] = state["motor"]["voltage"] if "voltage" in carries else [0.0] * motors
    assert got_state == expected
    errors = [line for line in robot.output + controller.output if "CRC Error" in line]
    assert not errors
