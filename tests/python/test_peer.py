"""Exchanges with an independent DDS implementation (tests/peers/py_peer.py, a separate process).

The peer encodes and decodes with its own library; the CRC-32 of every message is checked here
against the standard CRC-32/MPEG-2 over the message's natural-alignment image, packed below
from the published layouts. The peer never shares a process with the module.
"""
import json
import struct
import subprocess
import sys
from pathlib import Path

import pytest

import dravik_interface as di
from dravik_interface import ControlMode, MessageType, RobotType
from conftest import NETWORK_INTERFACE as LO, WAIT_LIMIT, wait_until

pytestmark = pytest.mark.usefixtures("loopback_only")

PEER = Path(__file__).resolve().parents[1] / "peers" / "py_peer.py"

# Natural-alignment, little-endian images of the words that precede `crc`.
HG_LOWCMD = "<BB2x" + "B3x5fI" * 35 + "4I"
GO2_LOWCMD = "<2BBB2I2IH2x" + "B3x5f3I" * 20 + "4B" + "40B" + "12B" + "2B" + "Bx" + "I"
HG_LOWSTATE = "<2IBB2xI" + "13fh2x" + "B3x4f2hf2II4I" * 35 + "40B" + "4I"


def crc32_mpeg2(data):
    crc = 0xFFFFFFFF
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7 if crc & 0x80000000 else crc << 1) & 0xFFFFFFFF
    return crc


def message_crc(fmt, values):
    image = struct.pack(fmt, *values)
    assert len(image) % 4 == 0
    words = struct.unpack(f"<{len(image) // 4}I", image)
    return crc32_mpeg2(struct.pack(f">{len(words)}I", *words))   # each word most significant byte first


def hg_lowcmd_values(m):
    values = [m["mode_pr"], m["mode_machine"]]
    for c in m["motor_cmd"]:
        values += [c["mode"], c["q"], c["dq"], c["tau"], c["kp"], c["kd"], c["reserve"]]
    return values + m["reserve"]


def go2_lowcmd_values(m):
    values = [*m["head"], m["level_flag"], m["frame_reserve"], *m["sn"], *m["version"], m["bandwidth"]]
    for c in m["motor_cmd"]:
        values += [c["mode"], c["q"], c["dq"], c["tau"], c["kp"], c["kd"], *c["reserve"]]
    values += [m["bms_cmd"]["off"], *m["bms_cmd"]["reserve"]]
    return values + m["wireless_remote"] + m["led"] + m["fan"] + [m["gpio"], m["reserve"]]


def hg_lowstate_values(m):
    imu = m["imu_state"]
    values = [*m["version"], m["mode_pr"], m["mode_machine"], m["tick"],
              *imu["quaternion"], *imu["gyroscope"], *imu["accelerometer"], *imu["rpy"], imu["temperature"]]
    for s in m["motor_state"]:
        values += [s["mode"], s["q"], s["dq"], s["ddq"], s["tau_est"], *s["temperature"], s["vol"],
                   *s["sensor"], s["motorstate"], *s["reserve"]]
    return values + m["wireless_remote"] + m["reserve"]


def test_crc_oracle_check_value():
    assert crc32_mpeg2(b"123456789") == 0x0376E6E7


def peer(*args, stdin=None):
    return subprocess.Popen([sys.executable, str(PEER), *args, "--timeout", str(WAIT_LIMIT)],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def finish(proc, stdin=None):
    out, err = proc.communicate(stdin, timeout=WAIT_LIMIT + 15)
    assert proc.returncode == 0, err
    return [json.loads(line) for line in out.splitlines()]


def publish_until(arrived, peer_type, message, *options):
    """Publishes `message` through the peer again until `arrived()` holds (or time runs out).

    The module's readers are best-effort: a sample sent before the reader's side has
    discovered the peer's writer is lost, so one publication proves nothing either way.
    """
    def published_and_arrived():
        finish(peer("publish", peer_type, *options), message)
        return wait_until(arrived, timeout=2.0)

    wait_until(published_and_arrived)


# ---- module -> peer ----------------------------------------------------------------------

@pytest.mark.parametrize("family, peer_type, layout, values", [
    (MessageType.HG, "hg_lowcmd", HG_LOWCMD, hg_lowcmd_values),
    (MessageType.GO2, "go2_lowcmd", GO2_LOWCMD, go2_lowcmd_values),
])
def test_command_reaches_peer_with_its_crc(family, peer_type, layout, values):
    iface = di.DravikInterface(LO, RobotType.H1, family)   # 19 motors
    iface.set_control_mode(ControlMode.AB)
    cmd = iface.create_zero_command()
    cmd.q_target = [0.5 * i for i in range(19)]
    cmd.dq_target = [-1.0] * 19
    cmd.tau_ff = [0.25] * 19
    cmd.kd = [2.0] * 19
    iface.write_low_command(cmd)
    msg = finish(peer("receive", peer_type, "--count", "2"))[-1]

    sent = [(c["mode"], c["q"], c["dq"], c["tau"], c["kp"], c["kd"]) for c in msg["motor_cmd"]]
    assert sent[:19] == [(1, 0.5 * i, -1.0, 0.25, 60.0 if i < 15 else 40.0, 2.0) for i in range(19)]
    assert all(entry == (0, 0.0, 0.0, 0.0, 0.0, 0.0) for entry in sent[19:])
    if family == MessageType.HG:
        assert (msg["mode_pr"], msg["mode_machine"]) == (1, 0)
    assert msg["crc"] == message_crc(layout, values(msg))


def test_published_state_reaches_peer_with_its_crc():
    iface = di.DravikInterface.create_g1(LO)
    state = di.LowState(29)
    state.imu.quat = [1, 0, 0, 0]
    state.imu.rpy = [0.5, 0.25, -1]
    state.motor.q = [0.125 * i for i in range(29)]
    state.motor.temperature = [70000, -1] + [40] * 27   # sent as the low 16 bits, signed
    state.motor.voltage = [48.5] * 29
    state.tick, state.mode_machine = 1234, 7
    receiver = peer("receive", "hg_lowstate", "--count", "1")
    def publish_and_poll():
        iface.publish_low_state(state)   # one-shot writes: repeat until the peer has matched
        return receiver.poll()

    wait_until(publish_and_poll, lambda code: code is not None)
    msg = finish(receiver)[0]

    motors = msg["motor_state"]
    assert [m["temperature"] for m in motors[:3]] == [[4464, 0], [-1, 0], [40, 0]]
    assert [m["q"] for m in motors[:29]] == [0.125 * i for i in range(29)]
    assert all(m["vol"] == 48.5 for m in motors[:29]) and all(m["q"] == 0.0 for m in motors[29:])
    assert (msg["tick"], msg["mode_machine"], msg["imu_state"]["rpy"]) == (1234, 7, [0.5, 0.25, -1.0])
    assert msg["crc"] == message_crc(HG_LOWSTATE, hg_lowstate_values(msg))


# ---- peer -> module ----------------------------------------------------------------------

def hg_state_message(q0, crc_delta=0):
    motors = [{"mode": 1, "q": q0 + i, "dq": -float(i), "ddq": 2.0 * i, "tau_est": 0.25 * i,
               "temperature": [40 + i - 45, 0], "vol": 24.0 + i, "sensor": [0, 0], "motorstate": 0,
               "reserve": [0, 0, 0, 0]} for i in range(35)]
    msg = {"version": [0, 0], "mode_pr": 0, "mode_machine": 3, "tick": 77,
           "imu_state": {"quaternion": [1.0, 2.0, 3.0, 4.0], "gyroscope": [5.0, 6.0, 7.0],
                         "accelerometer": [8.0, 9.0, 10.0], "rpy": [11.0, 12.0, 13.0], "temperature": 0},
           "motor_state": motors, "wireless_remote": [0] * 40, "reserve": [0, 0, 0, 0]}
    msg["crc"] = message_crc(HG_LOWSTATE, hg_lowstate_values(msg)) ^ crc_delta
    return json.dumps(msg) + "\n"


@pytest.mark.parametrize("xcdr", ["1", "2"])
def test_state_from_peer_is_read_and_a_wrong_crc_is_dropped(xcdr, capfd):
    iface = di.DravikInterface.create_g1(LO)
    publish_until(lambda: iface.read_low_state().imu.quat[0] == 1.0,
                  "hg_lowstate", hg_state_message(0.5), "--xcdr", xcdr)
    state = iface.read_low_state()
    assert state.motor.q == [0.5 + i for i in range(29)]
    assert state.motor.temperature == [i - 5 for i in range(29)]
    assert state.motor.voltage == [24.0 + i for i in range(29)]
    assert (state.imu.quat, state.imu.omega, state.imu.accel, state.imu.rpy) == \
        ([1.0, 2.0, 3.0, 4.0], [5.0, 6.0, 7.0], [8.0, 9.0, 10.0], [11.0, 12.0, 13.0])
    assert (state.tick, state.mode_machine) == (0, 3)

    printed = []

    def refused():
        printed.append(capfd.readouterr().out)
        return "[ERROR] low_state CRC Error (HG)" in "".join(printed)

    publish_until(refused, "hg_lowstate", hg_state_message(1000.0, crc_delta=1), "--xcdr", xcdr)
    assert refused()
    assert iface.read_low_state().motor.q == [0.5 + i for i in range(29)]


def test_controller_and_odometry_from_peer():
    iface = di.DravikInterface.create_g1(LO)
    pad = {"lx": 0.5, "ly": -0.25, "rx": 1.0, "ry": -1.0, "keys": 0xFFFF}
    odom = {"position": [1.0, 2.0, 3.0], "velocity": [0.5, 0.0, -0.5], "yaw_speed": 0.75,
            "imu_state": {"quaternion": [0.0, 1.0, 0.0, 0.0], "rpy": [9.0, 9.0, 9.0]}, "body_height": 0.3}
    publish_until(lambda: iface.read_wireless_controller().keys != 0, "wirelesscontroller", json.dumps(pad) + "\n")
    publish_until(lambda: iface.read_odom_state().quat[1] != 0.0, "sportmodestate", json.dumps(odom) + "\n")
    got_pad, got_odom = iface.read_wireless_controller(), iface.read_odom_state()
    assert (got_pad.lx, got_pad.ly, got_pad.rx, got_pad.ry, got_pad.keys) == (0.5, -0.25, 1.0, -1.0, 65535)
    assert (got_odom.position, got_odom.velocity, got_odom.yaw_speed, got_odom.quat) == \
        ([1.0, 2.0, 3.0], [0.5, 0.0, -0.5], 0.75, [0.0, 1.0, 0.0, 0.0])
