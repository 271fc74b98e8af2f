// The value classes: each Python object owns its value; lists read from a property are
// copies, while `imu` and `motor` of LowState are views that keep their LowState alive.
#include "registration.hpp"

#include <pybind11/stl.h>

#include "interface/robot_types.hpp"
#include "interface/value_types.hpp"

namespace py = pybind11;

using davazad::robot::MessageType;
using davazad::robot::PyImuState;
using davazad::robot::PyLowState;
using davazad::robot::PyMotorCommand;
using davazad::robot::PyMotorState;
using davazad::robot::PyOdomState;
using davazad::robot::PyWirelessController;
using davazad::robot::RobotConfig;
using davazad::robot::RobotType;

namespace dravik::bindings {

// Every property is a def_readwrite pair, so assigning a property in Python replaces the whole C++
// member through the converter for its type.
void RegisterValueClasses(py::module_& m) {
  py::class_<PyImuState>(m, "ImuState")
      .def(py::init<>())
      .def_readwrite("rpy", &PyImuState::rpy)
      .def_readwrite("omega", &PyImuState::omega)
      .def_readwrite("quat", &PyImuState::quat)
      .def_readwrite("accel", &PyImuState::accel);

  // Only the one-int constructor is registered, so MotorState() with no argument raises TypeError.
  // The same holds for MotorCommand and LowState below.
  py::class_<PyMotorState>(m, "MotorState")
      .def(py::init<int>())
      .def_readwrite("q", &PyMotorState::q)
      .def_readwrite("dq", &PyMotorState::dq)
      .def_readwrite("ddq", &PyMotorState::ddq)
      .def_readwrite("tau_est", &PyMotorState::tau_est)
      .def_readwrite("temperature", &PyMotorState::temperature)
      .def_readwrite("voltage", &PyMotorState::voltage);

  // After construction, each of these fields is set separately through its writable property.
  py::class_<PyMotorCommand>(m, "MotorCommand")
      .def(py::init<int>())
      .def_readwrite("q_target", &PyMotorCommand::q_target)
      .def_readwrite("dq_target", &PyMotorCommand::dq_target)
      .def_readwrite("kp", &PyMotorCommand::kp)
      .def_readwrite("kd", &PyMotorCommand::kd)
      .def_readwrite("tau_ff", &PyMotorCommand::tau_ff);

  // WirelessController and OdomState have default constructors, so they can be built empty and
  // filled field by field.
  py::class_<PyWirelessController>(m, "WirelessController")
      .def(py::init<>())
      .def_readwrite("lx", &PyWirelessController::lx)
      .def_readwrite("ly", &PyWirelessController::ly)
      .def_readwrite("rx", &PyWirelessController::rx)
      .def_readwrite("ry", &PyWirelessController::ry)
      .def_readwrite("keys", &PyWirelessController::keys);

  py::class_<PyOdomState>(m, "OdomState")
      .def(py::init<>())
      .def_readwrite("position", &PyOdomState::position)
      .def_readwrite("velocity", &PyOdomState::velocity)
      .def_readwrite("yaw_speed", &PyOdomState::yaw_speed)
      .def_readwrite("quat", &PyOdomState::quat);

  // tick and mode_machine are plain writable fields. The int constructor is the only way to make a
  // LowState from Python.
  py::class_<PyLowState>(m, "LowState")
      .def(py::init<int>())
      .def_readwrite("imu", &PyLowState::imu)
      .def_readwrite("motor", &PyLowState::motor)
      .def_readwrite("tick", &PyLowState::tick)
      .def_readwrite("mode_machine", &PyLowState::mode_machine);

  // All four fields are taken positionally in the order robot_type, message_type, num_motors,
  // name. The two enum arguments convert only because RegisterEnums ran first. The resulting
  // object is what create_robot_with_config and the (str, RobotConfig) constructor of
  // DravikInterface accept.
  py::class_<RobotConfig>(m, "RobotConfig")
      .def(py::init<RobotType, MessageType, int, std::string>())
      .def_readwrite("robot_type", &RobotConfig::robot_type)
      .def_readwrite("message_type", &RobotConfig::message_type)
      .def_readwrite("num_motors", &RobotConfig::num_motors)
      .def_readwrite("name", &RobotConfig::name);
}

}  // namespace dravik::bindings
