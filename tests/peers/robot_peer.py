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

import os
import struct
import sys
import time
from dataclasses import dataclass, field, fields

# Unicast on the loopback interface, as the C++ side does when it finds "lo" not multicast-capable.
os.environ["CYCLONEDDS_URI"] = (
    "<CycloneDDS><Domain Id=\"any\"><General><Interfaces><NetworkInterface name=\"lo\"/></Interfaces>"
    "<AllowMulticast>false</AllowMulticast></General><Discovery><ParticipantIndex>auto</ParticipantIndex>"
    "<Peers><Peer address=\"127.0.0.1\"/></Peers></Discovery></Domain></CycloneDDS>"
)

from cyclonedds.domain import DomainParticipant  # noqa: E402
from cyclonedds.idl import IdlStruct  # noqa: E402
from cyclonedds.pub import DataWriter  # noqa: E402
from cyclonedds.sub import DataReader  # noqa: E402
from cyclonedds.topic import Topic  # noqa: E402
import cyclonedds.idl.types as t  # noqa: E402

octet, i16, u16, i32, u32, f32 = t.byte, t.int16, t.uint16, t.int32, t.uint32, t.float32


def arr(kind, n):
    return t.array[kind, n]


def zeros(n, make=lambda: 0):
    return field(default_factory=lambda: [make() for _ in range(n)])


def one(cls):
    return field(default_factory=cls)


# ---- davazad_hg ------------------------------------------------------------------------------
@dataclass
class HgMotorCmd(IdlStruct, typename="davazad_hg::msg::dds_::MotorCmd_"):
    mode: octet = 0
    q: f32 = 0.0
    dq: f32 = 0.0
    tau: f32 = 0.0
    kp: f32 = 0.0
    kd: f32 = 0.0
    reserve: u32 = 0


@dataclass
class HgLowCmd(IdlStruct, typename="davazad_hg::msg::dds_::LowCmd_"):
    mode_pr: octet = 0
    mode_machine: octet = 0
    motor_cmd: arr(HgMotorCmd, 35) = zeros(35, HgMotorCmd)
    reserve: arr(u32, 4) = zeros(4)
    crc: u32 = 0


@dataclass
class HgImu(IdlStruct, typename="davazad_hg::msg::dds_::IMUState_"):
    quaternion: arr(f32, 4) = zeros(4)
    gyroscope: arr(f32, 3) = zeros(3)
    accelerometer: arr(f32, 3) = zeros(3)
    rpy: arr(f32, 3) = zeros(3)
    temperature: i16 = 0


@dataclass
class HgMotorState(IdlStruct, typename="davazad_hg::msg::dds_::MotorState_"):
    mode: octet = 0
    q: f32 = 0.0
    dq: f32 = 0.0
    ddq: f32 = 0.0
    tau_est: f32 = 0.0
    temperature: arr(i16, 2) = zeros(2)
    vol: f32 = 0.0
    sensor: arr(u32, 2) = zeros(2)
    motorstate: u32 = 0
    reserve: arr(u32, 4) = zeros(4)


@dataclass
class HgLowState(IdlStruct, typename="davazad_hg::msg::dds_::LowState_"):
    version: arr(u32, 2) = zeros(2)
    mode_pr: octet = 0
    mode_machine: octet = 0
    tick: u32 = 0
    imu_state: HgImu = one(HgImu)
    motor_state: arr(HgMotorState, 35) = zeros(35, HgMotorState)
    wireless_remote: arr(octet, 40) = zeros(40)
    reserve: arr(u32, 4) = zeros(4)
    crc: u32 = 0


# ---- davazad_go ------------------------------------------------------------------------------
@dataclass
class GoMotorCmd(IdlStruct, typename="davazad_go::msg::dds_::MotorCmd_"):
    mode: octet = 0
    q: f32 = 0.0
    dq: f32 = 0.0
    tau: f32 = 0.0
    kp: f32 = 0.0
    kd: f32 = 0.0
    reserve: arr(u32, 3) = zeros(3)


@dataclass
class GoBmsCmd(IdlStruct, typename="davazad_go::msg::dds_::BmsCmd_"):
    off: octet = 0
    reserve: arr(octet, 3) = zeros(3)


@dataclass
class GoLowCmd(IdlStruct, typename="davazad_go::msg::dds_::LowCmd_"):
    head: arr(octet, 2) = zeros(2)
    level_flag: octet = 0
    frame_reserve: octet = 0
    sn: arr(u32, 2) = zeros(2)
    version: arr(u32, 2) = zeros(2)
    bandwidth: u16 = 0
    motor_cmd: arr(GoMotorCmd, 20) = zeros(20, GoMotorCmd)
    bms_cmd: GoBmsCmd = one(GoBmsCmd)
    wireless_remote: arr(octet, 40) = zeros(40)
    led: arr(octet, 12) = zeros(12)
    fan: arr(octet, 2) = zeros(2)
    gpio: octet = 0
    reserve: u32 = 0
    crc: u32 = 0


@dataclass
class GoImu(IdlStruct, typename="davazad_go::msg::dds_::IMUState_"):
    quaternion: arr(f32, 4) = zeros(4)
    gyroscope: arr(f32, 3) = zeros(3)
    accelerometer: arr(f32, 3) = zeros(3)
    rpy: arr(f32, 3) = zeros(3)
    temperature: octet = 0


@dataclass
class GoMotorState(IdlStruct, typename="davazad_go::msg::dds_::MotorState_"):
    mode: octet = 0
    q: f32 = 0.0
    dq: f32 = 0.0
    ddq: f32 = 0.0
    tau_est: f32 = 0.0
    q_raw: f32 = 0.0
    dq_raw: f32 = 0.0
    ddq_raw: f32 = 0.0
    temperature: octet = 0
    lost: u32 = 0
    reserve: arr(u32, 2) = zeros(2)


@dataclass
class GoBmsState(IdlStruct, typename="davazad_go::msg::dds_::BmsState_"):
    version_high: octet = 0
    version_low: octet = 0
    status: octet = 0
    soc: octet = 0
    current: i32 = 0
    cycle: u16 = 0
    bq_ntc: arr(octet, 2) = zeros(2)
    mcu_ntc: arr(octet, 2) = zeros(2)
    cell_vol: arr(u16, 15) = zeros(15)


@dataclass
class GoLowState(IdlStruct, typename="davazad_go::msg::dds_::LowState_"):
    head: arr(octet, 2) = zeros(2)
    level_flag: octet = 0
    frame_reserve: octet = 0
    sn: arr(u32, 2) = zeros(2)
    version: arr(u32, 2) = zeros(2)
    bandwidth: u16 = 0
    imu_state: GoImu = one(GoImu)
    motor_state: arr(GoMotorState, 20) = zeros(20, GoMotorState)
    bms_state: GoBmsState = one(GoBmsState)
    foot_force: arr(i16, 4) = zeros(4)
    foot_force_est: arr(i16, 4) = zeros(4)
    tick: u32 = 0
    wireless_remote: arr(octet, 40) = zeros(40)
    bit_flag: octet = 0
    adc_reel: f32 = 0.0
    temperature_ntc1: octet = 0
    temperature_ntc2: octet = 0
    power_v: f32 = 0.0
    power_a: f32 = 0.0
    fan_frequency: arr(u16, 4) = zeros(4)
    reserve: u32 = 0
    crc: u32 = 0


# ---- in-memory images: natural alignment, little-endian, zero padding -------------------------
FORMAT = {"byte": "B", "int16": "h", "uint16": "H", "int32": "i", "uint32": "I", "float32": "f"}


def _kind(annotation):
    meta = getattr(annotation, "__metadata__", None)
    if meta is None:
        return ("struct", annotation)
    m = meta[0]
    if isinstance(m, str):
        return ("prim", FORMAT[m])
    return ("array", (m.subtype, m.length))


def _layout(kind):
    """(size, alignment) of a type."""
    tag, what = _kind(kind)
    if tag == "prim":
        return struct.calcsize(what), struct.calcsize(what)
    if tag == "array":
        size, align = _layout(what[0])
        return size * what[1], align
    off, align = 0, 1
    for f in fields(what):
        size, a = _layout(f.type)
        off = (off + a - 1) // a * a + size
        align = max(align, a)
    return (off + align - 1) // align * align, align


def _pack(kind, value, buf, off):
    tag, what = _kind(kind)
    if tag == "prim":
        struct.pack_into("<" + what, buf, off, value)
    elif tag == "array":
        size, _ = _layout(what[0])
        for i, v in enumerate(value):
            _pack(what[0], v, buf, off + i * size)
    else:
        pos = 0
        for f in fields(what):
            size, a = _layout(f.type)
            pos = (pos + a - 1) // a * a
            _pack(f.type, getattr(value, f.name), buf, off + pos)
            pos += size


def image(msg):
    buf = bytearray(_layout(type(msg))[0])
    _pack(type(msg), msg, buf, 0)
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
    s = HgLowState() if family == "hg" else GoLowState()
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
    unused_zero = all(image(e) == bytes(len(image(e))) for e in entries[motors:])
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
    state_type, cmd_type = (HgLowState, HgLowCmd) if family == "hg" else (GoLowState, GoLowCmd)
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
