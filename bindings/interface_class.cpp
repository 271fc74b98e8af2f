// The interface class, its factories and the module-level builders. Every call keeps the
// interpreter lock: the interface's own threads never enter Python, so holding it while a
// constructor sets up channels or a destructor joins the command thread cannot deadlock. Every
// method refuses an interface that a forked child inherited.
#include "registration.hpp"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include <pybind11/stl.h>

#include "interface/dravik_interface.hpp"

namespace py = pybind11;

using davazad::robot::DravikInterface;
using davazad::robot::FamilyName;
using davazad::robot::MessageType;
using davazad::robot::RobotConfig;
using davazad::robot::RobotModel;
using davazad::robot::RobotType;

namespace dravik::bindings {

namespace {

// Every model of the table, built as its own factory builds it; CUSTOM (which needs a motor
// count) and values that name no model are refused.
std::shared_ptr<DravikInterface> CreateRobot(const std::string& network_interface,
                                             RobotType robot_type, MessageType message_type) {
  if (davazad::robot::FindModel(robot_type) == nullptr) {
    throw std::runtime_error("Unknown robot type");
  }
  return std::make_shared<DravikInterface>(network_interface, robot_type, message_type);
}

// The family a model's own factory uses by default.
MessageType DefaultFamily(RobotType robot_type) {
  return davazad::robot::ModelOf(robot_type).message_type;
}

// A method of the class that first refuses an interface inherited through fork(), before the
// method takes any lock (a thread of the parent may have held one at the fork).
template <class R, class... A>
auto InCreatorProcess(R (DravikInterface::*method)(A...)) {
  return [method](DravikInterface& self, A... args) -> R {
    self.RequireCreatorProcess();
    return (self.*method)(std::forward<A>(args)...);
  };
}

template <class R, class... A>
auto InCreatorProcess(R (DravikInterface::*method)(A...) const) {
  return [method](const DravikInterface& self, A... args) -> R {
    self.RequireCreatorProcess();
    return (self.*method)(std::forward<A>(args)...);
  };
}

std::shared_ptr<DravikInterface> CreateRobotWithConfig(const std::string& network_interface,
                                                       const RobotConfig& config) {
  return std::make_shared<DravikInterface>(network_interface, config);
}

}  // namespace

void RegisterInterfaceClass(py::module_& m) {
  py::class_<DravikInterface, std::shared_ptr<DravikInterface>>(m, "DravikInterface")
      .def(py::init<const std::string&, RobotType, MessageType>())
      .def(py::init<const std::string&, const RobotConfig&>())
      .def(py::init<const std::string&, RobotType, MessageType, int>())
      .def("read_low_state", InCreatorProcess(&DravikInterface::ReadLowState))
      .def("read_wireless_controller", InCreatorProcess(&DravikInterface::ReadWirelessController))
      .def("read_odom_state", InCreatorProcess(&DravikInterface::ReadOdomState))
      .def("write_low_command", InCreatorProcess(&DravikInterface::WriteLowCommand))
      .def("set_control_mode", InCreatorProcess(&DravikInterface::SetControlMode))
      .def("get_control_mode", InCreatorProcess(&DravikInterface::GetControlMode))
      .def("publish_low_state", InCreatorProcess(&DravikInterface::PublishLowState),
           py::arg("state"), "Publish low state for simulation bridge")
      .def("read_incoming_command", InCreatorProcess(&DravikInterface::ReadIncomingCommand),
           "Read incoming motor command from control system (for simulation)")
      .def("publish_wireless_controller",
           InCreatorProcess(&DravikInterface::PublishWirelessController), py::arg("controller"),
           "Publish wireless controller state (for simulation)")
      .def("publish_odom_state", InCreatorProcess(&DravikInterface::PublishOdomState),
           py::arg("odom"),
           "Publish base odometry (SportModeState on rt/odommodestate, for simulation)")
      .def("create_zero_command", InCreatorProcess(&DravikInterface::CreateZeroCommand))
      .def("get_default_kp", InCreatorProcess(&DravikInterface::GetDefaultKp))
      .def("get_default_kd", InCreatorProcess(&DravikInterface::GetDefaultKd))
      .def("get_config", InCreatorProcess(&DravikInterface::GetConfig))
      .def("get_num_motors", InCreatorProcess(&DravikInterface::GetNumMotors))
      .def("get_robot_name", InCreatorProcess(&DravikInterface::GetRobotName))
      .def_static("create_g1", &DravikInterface::CreateG1, py::arg("network_interface"),
                  py::arg("message_type") = DefaultFamily(RobotType::G1))
      .def_static("create_h1", &DravikInterface::CreateH1, py::arg("network_interface"),
                  py::arg("message_type") = DefaultFamily(RobotType::H1))
      .def_static("create_h1_2", &DravikInterface::CreateH1_2, py::arg("network_interface"),
                  py::arg("message_type") = DefaultFamily(RobotType::H1_2))
      .def_static("create_go2", &DravikInterface::CreateGo2, py::arg("network_interface"),
                  py::arg("message_type") = DefaultFamily(RobotType::GO2))
      .def_static("create_custom", &DravikInterface::CreateCustom, py::arg("network_interface"),
                  py::arg("num_motors"),
                  py::arg("message_type") = DefaultFamily(RobotType::CUSTOM));
}

// <model>_<family>_CONFIG per row of the model table, e.g. G1_HG_CONFIG.
void RegisterConfigConstants(py::module_& m) {
  for (const RobotModel& model : davazad::robot::kRobotModels) {
    const std::string name =
        std::string(model.id) + "_" + FamilyName(model.message_type) + "_CONFIG";
    m.attr(name.c_str()) = py::cast(davazad::robot::ModelConfig(model));
  }
}

void RegisterModuleFunctions(py::module_& m) {
  m.def("create_robot", &CreateRobot, py::arg("network_interface"), py::arg("robot_type"),
        py::arg("message_type") = MessageType::HG);
  m.def("create_robot_with_config", &CreateRobotWithConfig, py::arg("network_interface"),
        py::arg("config"));
}

// <model>_NUM_MOTOR per row of the model table, e.g. G1_NUM_MOTOR.
void RegisterMotorCountConstants(py::module_& m) {
  for (const RobotModel& model : davazad::robot::kRobotModels) {
    m.attr((std::string(model.id) + "_NUM_MOTOR").c_str()) = model.num_motors;
  }
}

}  // namespace dravik::bindings
