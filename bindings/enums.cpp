// The three enum classes; each exports its members as module attributes, so the later
// MessageType.GO2 replaces RobotType.GO2 as the module's `GO2`. RobotType has one member per
// row of the model table, then CUSTOM.
#include "registration.hpp"

#include "interface/robot_models.hpp"
#include "interface/robot_types.hpp"

namespace py = pybind11;

using davazad::robot::MessageType;
using davazad::robot::PyControlMode;
using davazad::robot::RobotModel;
using davazad::robot::RobotType;

namespace dravik::bindings {

void RegisterEnums(py::module_& m) {
  py::enum_<RobotType> robot_type(m, "RobotType");
  for (const RobotModel& model : davazad::robot::kRobotModels) {
    robot_type.value(model.id, model.type);
  }
  robot_type.value(davazad::robot::kCustomModel.id, RobotType::CUSTOM).export_values();
  py::enum_<MessageType>(m, "MessageType")
      .value("HG", MessageType::HG)
      .value("GO2", MessageType::GO2)
      .export_values();
  py::enum_<PyControlMode>(m, "ControlMode")
      .value("PR", PyControlMode::PR)
      .value("AB", PyControlMode::AB)
      .export_values();
}

}  // namespace dravik::bindings
