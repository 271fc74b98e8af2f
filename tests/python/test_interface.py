"""The interface class: constructors, factories, argument handling, and DDS round trips on lo.

Every test lets its interfaces go before the next one starts, so a round trip only sees what
its own interface sent.
"""
import pytest

import dravik_interface as di
from dravik_interface import ControlMode, MessageType, RobotType
from conftest import NETWORK_INTERFACE as LO, wait_until

pytestmark = pytest.mark.usefixtures("loopback_only")


def summary(iface):
    c = iface.get_config()
    return c.robot_type, c.message_type, iface.get_num_motors(), iface.get_robot_name()


# ---- construction ------------------------------------------------------------------------

@pytest.mark.parametrize("make, expected", [
    (lambda: di.DravikInterface(LO, RobotType.G1, MessageType.HG),
     (RobotType.G1, MessageType.HG, 29, "G1-HG")),
    (lambda: di.DravikInterface(LO, di.RobotConfig(RobotType.GO2, MessageType.HG, 12, "mine")),
     (RobotType.GO2, MessageType.HG, 12, "mine")),
    (lambda: di.DravikInterface(LO, RobotType.CUSTOM, MessageType.HG, 12),
     (RobotType.CUSTOM, MessageType.HG, 12, "CUSTOM-HG")),
    (lambda: di.DravikInterface.create_h1(LO), (RobotType.H1, MessageType.GO2, 19, "H1-GO2")),
    (lambda: di.DravikInterface.create_go2(LO), (RobotType.GO2, MessageType.GO2, 12, "GO2-GO2")),
    (lambda: di.DravikInterface.create_g1(LO), (RobotType.G1, MessageType.HG, 29, "G1-HG")),
    (lambda: di.DravikInterface.create_h1_2(LO), (RobotType.H1_2, MessageType.HG, 29, "H1-2-HG")),
    (lambda: di.DravikInterface.create_custom(LO, 7),
     (RobotType.CUSTOM, MessageType.HG, 7, "CUSTOM-HG")),
    (lambda: di.DravikInterface.create_custom(LO, message_type=MessageType.GO2, num_motors=7),
     (RobotType.CUSTOM, MessageType.GO2, 7, "CUSTOM-GO2")),
    (lambda: di.create_robot(LO, RobotType.GO2), (RobotType.GO2, MessageType.HG, 12, "GO2-HG")),
    (lambda: di.create_robot(LO, RobotType.H1, MessageType.GO2),
     (RobotType.H1, MessageType.GO2, 19, "H1-GO2")),
], ids=["ctor-type", "ctor-config", "ctor-count", "h1", "go2", "g1", "h1_2", "custom",
        "custom-kw", "robot-go2", "robot-h1"])
def test_constructors_and_factories(make, expected):
    assert summary(make()) == expected


def test_module_config_constant_is_shared_and_mutable():
    saved = di.G1_HG_CONFIG.num_motors
    di.G1_HG_CONFIG.num_motors = 20
    try:
        assert di.create_robot_with_config(LO, di.G1_HG_CONFIG).get_num_motors() == 20
        assert di.DravikInterface.create_g1(LO).get_num_motors() == 29
    finally:
        di.G1_HG_CONFIG.num_motors = saved


@pytest.mark.parametrize("make, error, text", [
    (lambda: di.DravikInterface(LO, RobotType.CUSTOM, MessageType.HG, 12.0), TypeError, "incompatible constructor"),
    (lambda: di.DravikInterface(LO, RobotType.G1, None), TypeError, "incompatible constructor"),
    (lambda: di.DravikInterface(LO, 0, MessageType.HG), TypeError, "incompatible constructor"),
    (lambda: di.create_robot(LO, RobotType.CUSTOM), RuntimeError, "^Unknown robot type$"),
    (lambda: di.create_robot(LO, RobotType(5)), RuntimeError, "^Unknown robot type$"),
    (lambda: di.DravikInterface.create_custom(LO, -1), ValueError, "max_size"),
    (lambda: di.DravikInterface(LO, RobotType.G1, MessageType.HG, -1), ValueError, "max_size"),
    (lambda: di.DravikInterface.create_custom(LO, 2147483648), TypeError, "incompatible function"),
    # more motors than a message of the family carries could never be commanded
    (lambda: di.DravikInterface.create_custom(LO, 36, MessageType.HG), ValueError, "capacity of 35 motors"),
    (lambda: di.DravikInterface.create_custom(LO, 21, MessageType.GO2), ValueError, "capacity of 20 motors"),
    (lambda: di.create_robot_with_config(LO, di.RobotConfig(RobotType.G1, MessageType.GO2, 29, "x")),
     ValueError, "capacity of 20 motors"),
])
def test_refused_constructions(make, error, text):
    with pytest.raises(error, match=text):
        make()


@pytest.mark.parametrize("n, family", [(35, MessageType.HG), (20, MessageType.GO2)])
def test_largest_motor_count_of_a_family_is_accepted(n, family):
    assert di.DravikInterface.create_custom(LO, n, family).get_num_motors() == n


# ---- methods on one interface ------------------------------------------------------------

@pytest.fixture
def g1():
    iface = di.DravikInterface.create_g1(LO)
    yield iface
    del iface


def test_accessors_return_new_values(g1):
    config = g1.get_config()
    config.num_motors = 3
    assert g1.get_num_motors() == 29 and g1.get_config().num_motors == 29
    kp = g1.get_default_kp()
    kp[0] = -1.0
    assert g1.get_default_kp() is not kp and g1.get_default_kp()[0] == 60.0
    assert g1.get_default_kp() == [60.0] * 15 + [40.0] * 14
    assert g1.get_default_kd() == [1.0] * 29
    zero = g1.create_zero_command()
    assert (zero.q_target, zero.kp) == ([0.0] * 29, g1.get_default_kp())


def test_control_mode(g1):
    mode = g1.get_control_mode()
    assert mode == ControlMode.PR and mode is not ControlMode.PR
    g1.set_control_mode(ControlMode.AB)
    assert g1.get_control_mode() == ControlMode.AB


def short_kd(n):
    cmd = di.MotorCommand(n)
    cmd.kd = [1.0] * (n - 1)
    return cmd


@pytest.mark.parametrize("call, error, text", [
    (lambda i: i.write_low_command(None), TypeError, "incompatible function"),
    (lambda i: i.write_low_command(cmd=di.MotorCommand(29)), TypeError, "incompatible function"),
    (lambda i: i.write_low_command(di.LowState(29)), TypeError, "incompatible function"),
    (lambda i: i.set_control_mode(1), TypeError, "incompatible function"),
    (lambda i: di.DravikInterface.read_low_state(object()), TypeError, "incompatible function"),
    # per-motor lists shorter than the motor count would be read past their end
    (lambda i: i.write_low_command(di.MotorCommand(28)), ValueError, "fewer than the 29 motors"),
    (lambda i: i.write_low_command(short_kd(29)), ValueError, "fewer than the 29 motors"),
    (lambda i: i.publish_low_state(di.LowState(28)), ValueError, "fewer than the 29 motors"),
])
def test_refused_calls(g1, call, error, text):
    with pytest.raises(error, match=text):
        call(g1)


def test_non_utf8_robot_name_raises_on_read():
    iface = di.create_robot_with_config(LO, di.RobotConfig(RobotType.G1, MessageType.HG, 29, b"G1-\xff"))
    with pytest.raises(UnicodeDecodeError):
        iface.get_robot_name()


def test_publish_methods_take_their_keyword_names(g1):
    g1.publish_low_state(state=di.LowState(29))
    g1.publish_wireless_controller(controller=di.WirelessController())
    g1.publish_odom_state(odom=di.OdomState())


def test_docstrings():
    cls = di.DravikInterface
    assert cls.read_incoming_command.__doc__.endswith(
        "\nRead incoming motor command from control system (for simulation)\n")
    assert cls.read_low_state.__doc__ == "read_low_state(self: dravik_interface.DravikInterface) -> dravik_interface.LowState\n"
    assert cls.get_num_motors.__doc__.startswith("get_num_motors(self: dravik_interface.DravikInterface) -> int")
    assert cls.create_custom.__doc__.startswith(
        "create_custom(network_interface: str, num_motors: typing.SupportsInt | typing.SupportsIndex, "
        "message_type: dravik_interface.MessageType = <MessageType.HG: 0>) -> dravik_interface.DravikInterface")


# ---- round trips through DDS -------------------------------------------------------------

def test_reads_are_zero_before_any_sample(g1):
    state = g1.read_low_state()
    assert (state.motor.q, state.motor.ddq, state.imu.quat, state.tick) == ([0.0] * 29, [0.0] * 29, [0.0] * 4, 0)
    assert g1.read_incoming_command().kp == [0.0] * 29
    assert (g1.read_wireless_controller().keys, g1.read_odom_state().position) == (0, [0.0] * 3)


def make_command(n):
    cmd = di.MotorCommand(n)
    cmd.q_target = [0.25 * i for i in range(n)]
    cmd.dq_target = [-0.5] * n
    cmd.kp = [float(10 + i) for i in range(n)]
    cmd.kd = [1.5] * n
    cmd.tau_ff = [0.125 * (i % 3) for i in range(n)]
    return cmd


def command_fields(cmd):
    return cmd.q_target, cmd.dq_target, cmd.kp, cmd.kd, cmd.tau_ff


@pytest.mark.parametrize("make", [
    lambda: di.DravikInterface.create_g1(LO),
    lambda: di.DravikInterface.create_h1(LO),
], ids=["HG", "GO2"])
def test_command_comes_back_as_incoming(make):
    iface = make()
    n = iface.get_num_motors()
    sent = command_fields(make_command(n))
    longer = make_command(n + 3)   # extra entries are not sent
    iface.write_low_command(longer)
    got = wait_until(lambda: command_fields(iface.read_incoming_command()), lambda v: v[2][-1] != 0.0)
    assert got == sent


@pytest.mark.parametrize("make, temperature, voltage, mode_machine", [
    (lambda: di.DravikInterface.create_g1(LO), [-5, 70], [48.5, 47.25], 5),
    (lambda: di.DravikInterface.create_go2(LO), [250, 40], [0.0, 0.0], 0),
], ids=["HG", "GO2"])
def test_published_state_comes_back(make, temperature, voltage, mode_machine):
    iface = make()
    n = iface.get_num_motors()
    state = di.LowState(n)
    state.imu.quat = [1, 0, 0, 0]
    state.imu.rpy = [0.5, -0.25, 3.0]
    state.imu.omega = [1, 2, 3]
    state.imu.accel = [0, 0, 9.75]
    state.motor.q = [0.5 * i for i in range(n)]
    state.motor.dq = [1.0] * n
    state.motor.ddq = [7.0] * n
    state.motor.tau_est = [-2.0] * n
    state.motor.temperature = temperature + [30] * (n - 2)
    state.motor.voltage = [48.5, 47.25] + [48.0] * (n - 2)
    state.tick = 1234
    state.mode_machine = 5
    iface.publish_low_state(state=state)
    got = wait_until(iface.read_low_state, lambda s: s.imu.quat[0] == 1.0)
    assert (got.imu.quat, got.imu.rpy, got.imu.omega, got.imu.accel) == \
        ([1.0, 0.0, 0.0, 0.0], [0.5, -0.25, 3.0], [1.0, 2.0, 3.0], [0.0, 0.0, 9.75])
    assert got.motor.q == state.motor.q and got.motor.dq == [1.0] * n and got.motor.tau_est == [-2.0] * n
    assert got.motor.ddq == [0.0] * n          # not carried back
    assert got.motor.temperature[:2] == temperature
    assert got.motor.voltage[:2] == voltage    # GO2 states carry no voltage
    assert (got.tick, got.mode_machine) == (0, mode_machine)


def test_controller_and_odometry_come_back(g1):
    pad = di.WirelessController()
    pad.lx, pad.ry, pad.keys = 0.5, -1.0, 0xFFFF
    g1.publish_wireless_controller(pad)
    odom = di.OdomState()
    odom.position, odom.velocity, odom.yaw_speed, odom.quat = [1, 2, 3], [0.5, 0, 0], 0.25, [1, 0, 0, 0]
    g1.publish_odom_state(odom)
    got_pad = wait_until(g1.read_wireless_controller, lambda p: p.keys != 0)
    got_odom = wait_until(g1.read_odom_state, lambda o: o.quat[0] != 0.0)
    assert (got_pad.lx, got_pad.ly, got_pad.rx, got_pad.ry, got_pad.keys) == (0.5, 0.0, 0.0, -1.0, 65535)
    assert (got_odom.position, got_odom.velocity, got_odom.yaw_speed, got_odom.quat) == \
        ([1.0, 2.0, 3.0], [0.5, 0.0, 0.0], 0.25, [1.0, 0.0, 0.0, 0.0])
