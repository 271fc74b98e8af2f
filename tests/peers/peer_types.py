"""What the test peers on the PyPI `cyclonedds` package share: the robot message types and the
loopback configuration.

The types are declared here from their definitions, not taken from the code under test. This
module loads the package's own DDS library: import it only from a peer process, never next to
the module under test.
"""

import os
import types
from dataclasses import dataclass, field

from cyclonedds.idl import IdlStruct
import cyclonedds.idl.types as t

# Primitive kinds: (IDL type, little-endian struct format of the in-memory image).
PRIMITIVES = {"octet": (t.byte, "B"), "short": (t.int16, "h"), "ushort": (t.uint16, "H"),
              "long": (t.int32, "i"), "ulong": (t.uint32, "I"), "float": (t.float32, "f")}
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

# The topic types by struct name: dataclasses whose members all default to zero.
CLASSES = {}


def zero(kind):
    return CLASSES[kind]() if kind in CLASSES else (0.0 if kind in FLOATS else 0)


def _build_class(name):
    annotations, defaults = {}, {}
    for member, kind, n in SCHEMAS[name]:
        if kind not in PRIMITIVES and kind not in CLASSES:
            _build_class(kind)
        elem = CLASSES[kind] if kind in CLASSES else PRIMITIVES[kind][0]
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
        _build_class(_name)


def use_loopback(multicast=True):
    """Confines the peer's DDS traffic to the interface "lo" (domain 0, discovery peer 127.0.0.1);
    without multicast it is unicast only, as the C++ side runs when "lo" is not multicast-capable.
    Takes effect for participants created afterwards."""
    os.environ["CYCLONEDDS_URI"] = (
        "<CycloneDDS><Domain Id=\"any\"><General><Interfaces><NetworkInterface name=\"lo\"/></Interfaces>"
        + ("" if multicast else "<AllowMulticast>false</AllowMulticast>")
        + "</General><Discovery><ParticipantIndex>auto</ParticipantIndex><Peers><Peer address=\"127.0.0.1\"/>"
        "</Peers></Discovery></Domain></CycloneDDS>"
    )
