"""Module loading: registration order, exported enum members, constants, re-import."""
import importlib
import importlib.util
import os
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

import dravik_interface as di

DOC = "General Davazad robot interface supporting both HG and GO2 message types"

REGISTERED = [
    "RobotType", "G1", "H1", "H1_2", "GO2", "CUSTOM",
    "MessageType", "HG",
    "ControlMode", "PR", "AB",
    "ImuState", "MotorState", "MotorCommand", "WirelessController", "OdomState", "LowState",
    "RobotConfig",
    "DravikInterface",
    "G1_HG_CONFIG", "H1_GO2_CONFIG", "H1_2_HG_CONFIG", "GO2_GO2_CONFIG",
    "create_robot", "create_robot_with_config",
    "G1_NUM_MOTOR", "H1_NUM_MOTOR", "H1_2_NUM_MOTOR", "GO2_NUM_MOTOR",
]


def test_attributes_in_registration_order():
    public = [name for name in vars(di) if not name.startswith("__")]
    assert public == REGISTERED
    assert di.__doc__ == DOC


@pytest.mark.parametrize("name, member, value", [
    ("G1", di.RobotType.G1, 0),
    ("H1", di.RobotType.H1, 1),
    ("H1_2", di.RobotType.H1_2, 2),
    ("CUSTOM", di.RobotType.CUSTOM, 99),
    ("HG", di.MessageType.HG, 0),
    ("GO2", di.MessageType.GO2, 1),   # MessageType is registered after RobotType
    ("PR", di.ControlMode.PR, 0),
    ("AB", di.ControlMode.AB, 1),
])
def test_exported_members(name, member, value):
    attr = getattr(di, name)
    assert attr is member and int(attr) == value


def test_go2_clash_keeps_robot_type_member_on_its_class():
    assert di.GO2 != di.RobotType.GO2
    assert int(di.RobotType.GO2) == 3


@pytest.mark.parametrize("attr, robot_type, message_type, num_motors, name", [
    ("G1_HG_CONFIG", di.RobotType.G1, di.MessageType.HG, 29, "G1-HG"),
    ("H1_GO2_CONFIG", di.RobotType.H1, di.MessageType.GO2, 19, "H1-GO2"),
    ("H1_2_HG_CONFIG", di.RobotType.H1_2, di.MessageType.HG, 29, "H1-2-HG"),
    ("GO2_GO2_CONFIG", di.RobotType.GO2, di.MessageType.GO2, 12, "GO2-GO2"),
])
def test_config_constants(attr, robot_type, message_type, num_motors, name):
    c = getattr(di, attr)
    assert (c.robot_type, c.message_type, c.num_motors, c.name) == \
        (robot_type, message_type, num_motors, name)


def test_motor_count_constants():
    counts = (di.G1_NUM_MOTOR, di.H1_NUM_MOTOR, di.H1_2_NUM_MOTOR, di.GO2_NUM_MOTOR)
    assert counts == (29, 19, 29, 12)
    assert all(type(c) is int for c in counts)


def test_import_again_gives_the_same_module():
    classes = (di.RobotType, di.LowState, di.DravikInterface)
    config = di.G1_HG_CONFIG
    del sys.modules["dravik_interface"]
    try:
        again = importlib.import_module("dravik_interface")
        assert again is di
        assert (again.RobotType, again.LowState, again.DravikInterface) == classes
        assert again.G1_HG_CONFIG is config
    finally:
        sys.modules["dravik_interface"] = di


def test_only_the_init_function_is_exported():
    # Any other name in the dynamic symbol table (the dds:: binding's, a std:: instantiation)
    # could bind to, or be taken over by, a same-named one of another library in the process.
    nm = subprocess.run(["nm", "-D", "--defined-only", "--format=posix", di.__file__],
                        capture_output=True, text=True, check=True)
    exported = [line.split()[0] for line in nm.stdout.splitlines()]
    assert exported == ["PyInit_dravik_interface"]


def test_refused_in_a_sub_interpreter():
    interpreters = pytest.importorskip("_xxsubinterpreters")
    sub = interpreters.create()
    try:
        with pytest.raises(interpreters.RunFailedError, match="does not support loading in subinterpreters"):
            interpreters.run_string(sub, "import dravik_interface")
    finally:
        interpreters.destroy(sub)


def _other_pythons():
    found = []
    pyenv = shutil.which("pyenv")
    root = subprocess.run([pyenv, "root"], capture_output=True, text=True).stdout.strip() if pyenv else ""
    for minor in ("3.11", "3.13"):
        candidates = sorted(Path(root, "versions").glob(f"{minor}.*/bin/python{minor}")) if root else []
        exe = str(candidates[-1]) if candidates else shutil.which(f"python{minor}")
        found.append(pytest.param(exe, id=minor, marks=pytest.mark.skipif(not exe, reason=f"no python{minor}")))
    return found


# Lazy binding lets the loader reach the version check even where the other interpreter
# lacks a symbol that this build refers to.
LOAD_WITH_OTHER_PYTHON = """
import importlib.machinery, importlib.util, os, sys
sys.setdlopenflags(os.RTLD_LAZY)
loader = importlib.machinery.ExtensionFileLoader("dravik_interface", sys.argv[1])
spec = importlib.util.spec_from_file_location("dravik_interface", sys.argv[1], loader=loader)
try:
    importlib.util.module_from_spec(spec)
except ImportError as e:
    print(e)
    sys.exit(3)
"""


@pytest.mark.parametrize("python", _other_pythons())
def test_other_interpreter_versions_are_refused(python):
    run = subprocess.run([python, "-c", LOAD_WITH_OTHER_PYTHON, di.__file__],
                         capture_output=True, text=True, env={**os.environ, "PYTHONPATH": ""})
    version = subprocess.run([python, "-c", "import sys; print(sys.version)"],
                             capture_output=True, text=True).stdout.strip()
    assert run.returncode == 3, run.stderr
    assert run.stdout.strip() == ("Python version mismatch: module was compiled for Python 3.12, "
                                  f"but the interpreter version is incompatible: {version}.")
