"""Enum classes and value classes: comparisons, text forms, conversions on write, views."""
import gc
import pickle
import struct

import pytest

import dravik_interface as di
from dravik_interface import ControlMode, MessageType, RobotType


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


# ---- enums -------------------------------------------------------------------------------

@pytest.mark.parametrize("a, b, equal", [
    (RobotType.GO2, RobotType.GO2, True),
    (RobotType.GO2, RobotType(3), True),
    (RobotType.GO2, 3, False),
    (RobotType.GO2, MessageType.GO2, False),
    (RobotType.G1, MessageType.HG, False),
    (ControlMode.PR, None, False),
])
def test_enum_equality(a, b, equal):
    assert (a == b) is equal and (a != b) is not equal


def test_enum_values_and_hash():
    assert int(RobotType.GO2) == RobotType.GO2.value == 3
    assert hash(RobotType.CUSTOM) == 99
    assert list(RobotType.__members__) == ["G1", "H1", "H1_2", "GO2", "CUSTOM"]
    with pytest.raises(TypeError):
        RobotType.G1 < RobotType.H1


@pytest.mark.parametrize("member, text, rep", [
    (RobotType.H1_2, "RobotType.H1_2", "<RobotType.H1_2: 2>"),
    (ControlMode.AB, "ControlMode.AB", "<ControlMode.AB: 1>"),
    (RobotType(7), "RobotType.???", "<RobotType.???: 7>"),
])
def test_enum_text_forms(member, text, rep):
    assert (str(member), repr(member)) == (text, rep)


def test_enum_pickles_by_value():
    assert pickle.loads(pickle.dumps(MessageType.GO2)) == MessageType.GO2


# ---- value classes: construction ---------------------------------------------------------

def test_sized_constructors_make_zero_lists():
    cmd = di.MotorCommand(3)
    for field in ("q_target", "dq_target", "kp", "kd", "tau_ff"):
        assert getattr(cmd, field) == [0.0, 0.0, 0.0]
    ms = di.MotorState(2)
    assert ms.temperature == [0, 0] and ms.voltage == [0.0, 0.0]
    ls = di.LowState(2)
    assert (ls.tick, ls.mode_machine, ls.motor.q, ls.imu.quat) == (0, 0, [0.0, 0.0], [0.0] * 4)


@pytest.mark.parametrize("make, error", [
    (lambda: di.MotorState(-1), ValueError),
    (lambda: di.MotorCommand(-1), ValueError),
    (lambda: di.LowState(-1), ValueError),
    (lambda: di.MotorState(), TypeError),
    (lambda: di.ImuState(1), TypeError),
    (lambda: di.RobotConfig(), TypeError),
    (lambda: di.RobotConfig(RobotType.G1, MessageType.HG, 29, name="x"), TypeError),
])
def test_refused_constructions(make, error):
    with pytest.raises(error):
        make()


def test_value_objects_compare_by_identity_and_take_no_new_attributes():
    a, b = di.ImuState(), di.ImuState()
    assert a != b and a == a and hash(a) != hash(b)
    with pytest.raises(AttributeError):
        a.extra = 1


# ---- value classes: writes ---------------------------------------------------------------

class Indexable:
    def __index__(self):
        return 7


@pytest.mark.parametrize("make, prop, value, expected", [
    (di.WirelessController, "keys", 65535, 65535),
    (di.WirelessController, "keys", True, 1),
    (di.WirelessController, "keys", Indexable(), 7),
    (lambda: di.LowState(1), "tick", 4294967295, 4294967295),
    (lambda: di.LowState(1), "mode_machine", 255, 255),
    (lambda: di.RobotConfig(RobotType.G1, MessageType.HG, 1, ""), "num_motors", -5, -5),
    (di.WirelessController, "lx", 1, 1.0),
    (di.WirelessController, "lx", 0.1, 0.10000000149011612),
    (lambda: di.MotorCommand(3), "kp", [5, 0, 0], [5.0, 0.0, 0.0]),
    (lambda: di.MotorCommand(3), "kp", [], []),
    (lambda: di.MotorCommand(3), "kp", range(40), [float(i) for i in range(40)]),
    (lambda: di.MotorCommand(3), "kp", (x / 2 for x in range(3)), [0.0, 0.5, 1.0]),
    (lambda: di.MotorCommand(3), "kp", bytearray(b"\x01\x02"), [1.0, 2.0]),
    (lambda: di.MotorState(1), "temperature", (-5, 300), [-5, 300]),
    (di.ImuState, "quat", (1, 0, 0, 0), [1.0, 0.0, 0.0, 0.0]),
    (di.OdomState, "position", {1.5, 2.5, 3.5}, None),   # a set has no order
    (di.OdomState, "quat", {"a": 1, "b": 2, "c": 3, "d": 4}.values(), [1.0, 2.0, 3.0, 4.0]),
    (lambda: di.RobotConfig(RobotType.G1, MessageType.HG, 1, ""), "name", b"abc", "abc"),
    (lambda: di.RobotConfig(RobotType.G1, MessageType.HG, 1, ""), "robot_type", RobotType.H1, RobotType.H1),
])
def test_accepted_writes(make, prop, value, expected):
    obj = make()
    setattr(obj, prop, value)
    got = getattr(obj, prop)
    if expected is None:
        assert sorted(got) == [1.5, 2.5, 3.5]
    else:
        assert got == expected and type(got) is type(expected)


@pytest.mark.parametrize("make, prop, value", [
    (di.WirelessController, "keys", 65536),
    (di.WirelessController, "keys", -1),
    (di.WirelessController, "keys", 1.0),
    (lambda: di.LowState(1), "mode_machine", 256),
    (lambda: di.LowState(1), "tick", -1),
    (lambda: di.RobotConfig(RobotType.G1, MessageType.HG, 1, ""), "num_motors", 2147483648),
    (lambda: di.RobotConfig(RobotType.G1, MessageType.HG, 1, ""), "num_motors", 1.0),
    (lambda: di.RobotConfig(RobotType.G1, MessageType.HG, 1, ""), "robot_type", 1),
    (lambda: di.RobotConfig(RobotType.G1, MessageType.HG, 1, ""), "message_type", RobotType.G1),
    (lambda: di.RobotConfig(RobotType.G1, MessageType.HG, 1, ""), "robot_type", None),
    (di.ImuState, "quat", [1, 0, 0]),
    (di.ImuState, "rpy", [1, 0, 0, 0]),
    (di.OdomState, "position", "abc"),
    (lambda: di.MotorCommand(2), "kp", b"\x01\x02"),
    (lambda: di.MotorCommand(2), "kp", [1.0, "x"]),
    (lambda: di.MotorState(2), "temperature", [1, 2.5]),
    (lambda: di.LowState(1), "imu", None),
])
def test_refused_writes_leave_the_object_unchanged(make, prop, value):
    obj = make()
    before = getattr(obj, prop)
    with pytest.raises(TypeError):
        setattr(obj, prop, value)
    after = getattr(obj, prop)
    assert after == before or (before is None and after is None)


def test_read_lists_are_copies():
    cmd = di.MotorCommand(3)
    cmd.kp[0] = 9.0
    assert cmd.kp == [0.0, 0.0, 0.0]
    assert cmd.kp is not cmd.kp


def test_enum_reads_are_new_objects():
    config = di.RobotConfig(RobotType.G1, MessageType.HG, 1, "")
    assert config.robot_type == RobotType.G1 and config.robot_type is not RobotType.G1


def test_non_utf8_name_raises_on_read():
    config = di.RobotConfig(RobotType.G1, MessageType.HG, 1, "")
    config.name = b"\xff"
    with pytest.raises(UnicodeDecodeError):
        config.name


# ---- views into LowState -----------------------------------------------------------------

def test_imu_view_writes_through_and_keeps_its_owner_alive():
    state = di.LowState(2)
    imu = state.imu
    imu.rpy = [1, 2, 3]
    assert state.imu.rpy == [1.0, 2.0, 3.0]
    del state
    gc.collect()
    imu.accel = [4, 5, 6]
    assert (imu.rpy, imu.accel) == ([1.0, 2.0, 3.0], [4.0, 5.0, 6.0])


def test_assigning_a_member_copies_it_into_the_storage_views_show():
    state = di.LowState(2)
    view = state.motor
    source = di.MotorState(5)
    source.q = [1, 2, 3, 4, 5]
    state.motor = source
    source.q = [9]
    assert view.q == [1.0, 2.0, 3.0, 4.0, 5.0]
    assert all(len(getattr(state.motor, f)) == 5
               for f in ("q", "dq", "ddq", "tau_est", "temperature", "voltage"))
