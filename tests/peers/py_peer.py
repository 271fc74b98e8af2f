"""An independent DDS peer for the robot message types, on the PyPI `cyclonedds` package.

The types are declared here from their definitions, not taken from the code under test. Runs on
domain 0 and only on the network interface "lo"; start it inside the same private network
namespace as the process it talks to. It bundles its own DDS library: run it as a separate
process, never import it next to the module under test.

    py_peer.py receive TYPE [--topic NAME] [--count N] [--timeout S]
        Prints every valid sample that arrives as one JSON object per line. Ends after N samples
        (exit 0) or when S seconds have passed (exit 0 without --count, 1 if fewer than N came).
    py_peer.py publish TYPE [--topic NAME] [--count N] [--timeout S] [--xcdr 1|2]
        Waits up to S seconds for a reader, then publishes the JSON objects read from standard
        input, one per line (members left out are zero), or N zero samples when standard input
        is empty, and waits until readers have acknowledged them.

TYPE is one of go2_lowcmd, go2_lowstate, wirelesscontroller, sportmodestate, hg_lowcmd,
hg_lowstate; the default topic is the one the robot uses for it.
"""

import argparse
import json
import os
import sys
import time
import types
from dataclasses import dataclass, field

os.environ["CYCLONEDDS_URI"] = (
    "<CycloneDDS><Domain Id=\"any\"><General><Interfaces><NetworkInterface name=\"lo\"/>"
    "</Interfaces></General><Discovery><ParticipantIndex>auto</ParticipantIndex><Peers><Peer address=\"127.0.0.1\"/>"
    "</Peers></Discovery></Domain></CycloneDDS>"
)

from cyclonedds.core import Policy, Qos  # noqa: E402
from cyclonedds.domain import DomainParticipant  # noqa: E402
from cyclonedds.idl import IdlStruct  # noqa: E402
from cyclonedds.pub import DataWriter  # noqa: E402
from cyclonedds.sub import DataReader  # noqa: E402
from cyclonedds.topic import Topic  # noqa: E402
import cyclonedds.idl.types as t  # noqa: E402

PRIMITIVES = {"octet": t.byte, "short": t.int16, "ushort": t.uint16, "long": t.int32, "ulong": t.uint32,
              "float": t.float32}
FLOATS = {"float"}

# Struct definitions: (member, element kind, array length or None). Element kinds are primitive
# names or earlier struct names; every struct is final and keyless.
GO2 = "davazad_go::msg::dds_::"
HG = "davazad_hg::msg::dds_::"
SCHEMAS = {
    GO2 + "MotorCmd_": [("mode", "octet", None), ("q", "float", None), ("dq", "float", None),
                        ("tau", "float", None), ("kp", "float", None), ("kd", "float", None),
                        ("reserve", "ulong", 3)],
    GO2 + "BmsCmd_": [("off", "octet", None), ("reserve", "octet", 3)],
    GO2 + "LowCmd_": [("head", "octet", 2), ("level_flag", "octet", None), ("frame_reserve", "octet", None),
                      ("sn", "ulong", 2), ("version", "ulong", 2), ("bandwidth", "ushort", None),
                      ("motor_cmd", GO2 + "MotorCmd_", 20), ("bms_cmd", GO2 + "BmsCmd_", None),
                      ("wireless_remote", "octet", 40), ("led", "octet", 12), ("fan", "octet", 2),
                      ("gpio", "octet", None), ("reserve", "ulong", None), ("crc", "ulong", None)],
    GO2 + "IMUState_": [("quaternion", "float", 4), ("gyroscope", "float", 3), ("accelerometer", "float", 3),
                        ("rpy", "float", 3), ("temperature", "octet", None)],
    GO2 + "MotorState_": [("mode", "octet", None), ("q", "float", None), ("dq", "float", None),
                          ("ddq", "float", None), ("tau_est", "float", None), ("q_raw", "float", None),
                          ("dq_raw", "float", None), ("ddq_raw", "float", None), ("temperature", "octet", None),
                          ("lost", "ulong", None), ("reserve", "ulong", 2)],
    GO2 + "BmsState_": [("version_high", "octet", None), ("version_low", "octet", None), ("status", "octet", None),
                        ("soc", "octet", None), ("current", "long", None), ("cycle", "ushort", None),
                        ("bq_ntc", "octet", 2), ("mcu_ntc", "octet", 2), ("cell_vol", "ushort", 15)],
    GO2 + "LowState_": [("head", "octet", 2), ("level_flag", "octet", None), ("frame_reserve", "octet", None),
                        ("sn", "ulong", 2), ("version", "ulong", 2), ("bandwidth", "ushort", None),
                        ("imu_state", GO2 + "IMUState_", None), ("motor_state", GO2 + "MotorState_", 20),
                        ("bms_state", GO2 + "BmsState_", None), ("foot_force", "short", 4),
                        ("foot_force_est", "short", 4), ("tick", "ulong", None), ("wireless_remote", "octet", 40),
                        ("bit_flag", "octet", None), ("adc_reel", "float", None),
                        ("temperature_ntc1", "octet", None), ("temperature_ntc2", "octet", None),
                        ("power_v", "float", None), ("power_a", "float", None), ("fan_frequency", "ushort", 4),
                        ("reserve", "ulong", None), ("crc", "ulong", None)],
    GO2 + "WirelessController_": [("lx", "float", None), ("ly", "float", None), ("rx", "float", None),
                                  ("ry", "float", None), ("keys", "ushort", None)],
    GO2 + "TimeSpec_": [("sec", "long", None), ("nanosec", "ulong", None)],
    GO2 + "PathPoint_": [("t_from_start", "float", None), ("x", "float", None), ("y", "float", None),
                         ("yaw", "float", None), ("vx", "float", None), ("vy", "float", None),
                         ("vyaw", "float", None)],
    GO2 + "SportModeState_": [("stamp", GO2 + "TimeSpec_", None), ("error_code", "ulong", None),
                              ("imu_state", GO2 + "IMUState_", None), ("mode", "octet", None),
                              ("progress", "float", None), ("gait_type", "octet", None),
                              ("foot_raise_height", "float", None), ("position", "float", 3),
                              ("body_height", "float", None), ("velocity", "float", 3), ("yaw_speed", "float", None),
                              ("range_obstacle", "float", 4), ("foot_force", "short", 4),
                              ("foot_position_body", "float", 12), ("foot_speed_body", "float", 12),
                              ("path_point", GO2 + "PathPoint_", 10)],
    HG + "MotorCmd_": [("mode", "octet", None), ("q", "float", None), ("dq", "float", None), ("tau", "float", None),
                       ("kp", "float", None), ("kd", "float", None), ("reserve", "ulong", None)],
    HG + "LowCmd_": [("mode_pr", "octet", None), ("mode_machine", "octet", None),
                     ("motor_cmd", HG + "MotorCmd_", 35), ("reserve", "ulong", 4), ("crc", "ulong", None)],
    HG + "IMUState_": [("quaternion", "float", 4), ("gyroscope", "float", 3), ("accelerometer", "float", 3),
                       ("rpy", "float", 3), ("temperature", "short", None)],
    HG + "MotorState_": [("mode", "octet", None), ("q", "float", None), ("dq", "float", None), ("ddq", "float", None),
                         ("tau_est", "float", None), ("temperature", "short", 2), ("vol", "float", None),
                         ("sensor", "ulong", 2), ("motorstate", "ulong", None), ("reserve", "ulong", 4)],
    HG + "LowState_": [("version", "ulong", 2), ("mode_pr", "octet", None), ("mode_machine", "octet", None),
                       ("tick", "ulong", None), ("imu_state", HG + "IMUState_", None),
                       ("motor_state", HG + "MotorState_", 35), ("wireless_remote", "octet", 40),
                       ("reserve", "ulong", 4), ("crc", "ulong", None)],
}

TOPIC_TYPES = {
    "go2_lowcmd": (GO2 + "LowCmd_", "rt/lowcmd"),
    "go2_lowstate": (GO2 + "LowState_", "rt/lowstate"),
    "wirelesscontroller": (GO2 + "WirelessController_", "rt/wirelesscontroller"),
    "sportmodestate": (GO2 + "SportModeState_", "rt/odommodestate"),
    "hg_lowcmd": (HG + "LowCmd_", "rt/lowcmd"),
    "hg_lowstate": (HG + "LowState_", "rt/lowstate"),
}

CLASSES = {}


def zero(kind):
    return CLASSES[kind]() if kind in CLASSES else (0.0 if kind in FLOATS else 0)


def build_class(name):
    members = SCHEMAS[name]
    annotations, defaults = {}, {}
    for member, kind, n in members:
        if kind not in PRIMITIVES and kind not in CLASSES:
            build_class(kind)
        elem = CLASSES.get(kind) or PRIMITIVES[kind]
        annotations[member] = t.array[elem, n] if n else elem
        defaults[member] = field(default_factory=(lambda k=kind, n=n: [zero(k) for _ in range(n)]) if n
                                 else (lambda k=kind: zero(k)))

    def body(ns):
        ns["__annotations__"] = annotations
        ns.update(defaults)

    cls = types.new_class(name.rsplit("::", 1)[1], (IdlStruct,), {"typename": name}, body)
    CLASSES[name] = dataclass(cls)


for _name in SCHEMAS:
    if _name not in CLASSES:
        build_class(_name)


def to_json(value, name):
    out = {}
    for member, kind, n in SCHEMAS[name]:
        v = getattr(value, member)
        conv = (lambda x: to_json(x, kind)) if kind in SCHEMAS else (lambda x: x)
        out[member] = [conv(x) for x in v] if n else conv(v)
    return out


def from_json(obj, name):
    value = CLASSES[name]()
    for member, kind, n in SCHEMAS[name]:
        if member not in obj:
            continue
        conv = (lambda x: from_json(x, kind)) if kind in SCHEMAS else (float if kind in FLOATS else int)
        v = obj[member]
        if n and len(v) != n:
            raise ValueError(f"{member}: {len(v)} elements, {n} expected")
        setattr(value, member, [conv(x) for x in v] if n else conv(v))
    return value


def receive(args, type_name, participant, topic):
    reader = DataReader(participant, topic, qos=Qos(Policy.Reliability.Reliable(0), Policy.History.KeepAll))
    got = 0
    end = time.monotonic() + args.timeout
    while time.monotonic() < end and (args.count is None or got < args.count):
        for sample in reader.take(N=64):
            if args.count is not None and got >= args.count:
                break
            print(json.dumps(to_json(sample, type_name)), flush=True)
            got += 1
        time.sleep(0.005)
    return 0 if args.count is None or got >= args.count else 1


def publish(args, type_name, participant, topic):
    representation = Policy.DataRepresentation(use_xcdrv2_representation=True) if args.xcdr == 2 \
        else Policy.DataRepresentation(use_cdrv0_representation=True)
    writer = DataWriter(participant, topic, qos=Qos(Policy.Reliability.Reliable(1), Policy.History.KeepAll,
                                                   representation))
    end = time.monotonic() + args.timeout
    while writer.get_matched_subscriptions() == [] and time.monotonic() < end:
        time.sleep(0.01)
    if writer.get_matched_subscriptions() == []:
        print("py_peer: no reader matched", file=sys.stderr)
        return 1
    samples = [from_json(json.loads(line), type_name) for line in sys.stdin if line.strip()]
    if not samples:
        samples = [CLASSES[type_name]() for _ in range(args.count or 1)]
    for sample in samples[:args.count] if args.count is not None else samples:
        writer.write(sample)
    writer.wait_for_acks(int(args.timeout * 1e9))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("mode", choices=["receive", "publish"])
    parser.add_argument("type", choices=sorted(TOPIC_TYPES))
    parser.add_argument("--topic")
    parser.add_argument("--count", type=int)
    parser.add_argument("--timeout", type=float, default=20.0)
    parser.add_argument("--xcdr", type=int, choices=[1, 2], default=1)
    args = parser.parse_args()
    type_name, default_topic = TOPIC_TYPES[args.type]
    participant = DomainParticipant(0)
    topic = Topic(participant, args.topic or default_topic, CLASSES[type_name])
    return (receive if args.mode == "receive" else publish)(args, type_name, participant, topic)


if __name__ == "__main__":
    sys.exit(main())
