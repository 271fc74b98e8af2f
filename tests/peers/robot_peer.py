"""A robot played by an independent DDS implementation, for the interface's C++ tests.

It publishes low state on "rt/lowstate" (alternately with a correct and a wrong CRC, each
computed here from the message layout, not by the code under test) and listens on "rt/lowcmd".
The first command whose CRC checks out and whose first motor is active (for HG: that also carries
the machine mode sent) is reported on one line; the peer keeps sending state until a command
with first position target -99 arrives, then exits. Run it in the same private network namespace
as the test.

    robot_peer.py FAMILY MOTORS MODE_MACHINE     FAMILY is hg or go2

State values sent with the correct CRC (motor i): q = 0.5 + i, dq = -i, ddq = 2i, tau_est = 0.25 i,
temperature = 40 + i, HG voltage = 24 + i; imu quaternion 1,2,3,4, gyroscope 5,6,7,
accelerometer 8,9,10, rpy 11,12,13; tick 77. The wrong-CRC sample has q = 1000 + i.
"""

import struct
import sys
import time
from functools import cache

from cyclonedds.domain import DomainParticipant
from cyclonedds.pub import DataWriter
from cyclonedds.sub import DataReader
from cyclonedds.topic import Topic

from peer_types import CLASSES, GO2, HG, PRIMITIVES, SCHEMAS, use_loopback

FAMILIES = {"hg": HG, "go2": GO2}


# ---- in-memory images: natural alignment, little-endian, zero padding -------------------------
def _align(offset, alignment):
    return (offset + alignment - 1) // alignment * alignment


@cache
def _layout(kind):
    """(size, alignment) of a primitive or struct kind."""
    if kind in PRIMITIVES:
        size = struct.calcsize(PRIMITIVES[kind][1])
        return size, size
    off, align = 0, 1
    for _, elem, n in SCHEMAS[kind]:
        size, a = _layout(elem)
        off = _align(off, a) + size * (n or 1)
        align = max(align, a)
    return _align(off, align), align


def _pack(kind, value, buf, off):
    if kind in PRIMITIVES:
        struct.pack_into("<" + PRIMITIVES[kind][1], buf, off, value)
        return
    pos = 0
    for member, elem, n in SCHEMAS[kind]:
        size, a = _layout(elem)
        pos = _align(pos, a)
        v = getattr(value, member)
        for i, x in enumerate(v if n else [v]):
            _pack(elem, x, buf, off + pos + i * size)
        pos += size * (n or 1)


def image(msg):
    kind = type(msg).__idl_typename__
    buf = bytearray(_layout(kind)[0])
    _pack(kind, msg, buf, 0)
    return bytes(buf)


def crc32_words(data):
    """CRC over the little-endian 32-bit words of data, each word fed from bit 31 down."""
    reg = 0xFFFFFFFF
    for (word,) in struct.iter_unpack("<I", data):
        for bit in range(31, -1, -1):
            top = reg >> 31
            reg = (reg << 1) & 0xFFFFFFFF
            if top:
                reg ^= 0x04C11DB7
            if (word >> bit) & 1:
                reg ^= 0x04C11DB7
    return reg


def crc_of(msg):
    return crc32_words(image(msg)[:-4])


# ---- the robot ---------------------------------------------------------------------------------
def make_state(family, motors, mode_machine, wrong):
    s = CLASSES[FAMILIES[family] + "LowState_"]()
    imu = s.imu_state
    imu.quaternion, imu.gyroscope, imu.accelerometer, imu.rpy = [1, 2, 3, 4], [5, 6, 7], [8, 9, 10], [11, 12, 13]
    for i in range(motors):
        m = s.motor_state[i]
        m.q = (1000.0 if wrong else 0.5) + i
        m.dq, m.ddq, m.tau_est = -float(i), 2.0 * i, 0.25 * i
        if family == "hg":
            m.temperature[0] = 40 + i
            m.vol = 24.0 + i
        else:
            m.temperature = 40 + i
    s.tick = 77
    if family == "hg":
        s.mode_machine = mode_machine
    s.crc = crc_of(s) ^ (1 if wrong else 0)
    return s


def report(family, motors, cmd):
    entries = cmd.motor_cmd
    unused_zero = not any(any(image(e)) for e in entries[motors:])
    used = entries[:motors]
    parts = [
        "crc_ok=%d" % (cmd.crc == crc_of(cmd)),
        "mode_pr=%d" % (cmd.mode_pr if family == "hg" else -1),
        "mode_machine=%d" % (cmd.mode_machine if family == "hg" else -1),
        "unused_zero=%d" % unused_zero,
        "mode=" + ",".join(str(e.mode) for e in used),
    ]
    for name in ("q", "dq", "tau", "kp", "kd"):
        parts.append(name + "=" + ",".join(repr(getattr(e, name)) for e in used))
    print(" ".join(parts), flush=True)


def main():
    family, motors, mode_machine = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    state_type, cmd_type = (CLASSES[FAMILIES[family] + name] for name in ("LowState_", "LowCmd_"))
    use_loopback(multicast=False)
    dp = DomainParticipant(0)
    writer = DataWriter(dp, Topic(dp, "rt/lowstate", state_type))
    reader = DataReader(dp, Topic(dp, "rt/lowcmd", cmd_type))
    good = make_state(family, motors, mode_machine, wrong=False)
    bad = make_state(family, motors, mode_machine, wrong=True)
    deadline = time.monotonic() + 60
    reported = False
    while time.monotonic() < deadline:
        # One sample per pause: the receiver keeps only the latest unhandled one.
        writer.write(good)
        time.sleep(0.02)
        writer.write(bad)
        for cmd in reader.take(N=100):
            if cmd.crc != crc_of(cmd) or cmd.motor_cmd[0].mode != 1:
                continue
            if reported and cmd.motor_cmd[0].q == -99.0:
                return 0
            if not reported and (family != "hg" or cmd.mode_machine == mode_machine):
                report(family, motors, cmd)
                reported = True
        time.sleep(0.02)
    print("timeout", flush=True)
    return 1


if __name__ == "__main__":
    sys.exit(main())
