// The three enum classes; each exports its members as module attributes, so the later
// MessageType.GO2 replaces RobotType.GO2 as the module's `GO2`.
#include "registration.hpp"

#include "interface/robot_types.hpp"

namespace py = pybind11;

using davazad::robot::MessageType;
using davazad::robot::PyControlMode;
using davazad::robot::RobotType;

namespace dravik::bindings {

void RegisterEnums(py::module_& m) {
    py::enum_<RobotType>(m, "RobotType")
        .value("G1", RobotType::G1)
        .value("H1", RobotType::H1)
        .value("H1_2", RobotType::H1_2)
        .value("GO2", RobotType::GO2)
        .value("CUSTOM", RobotType::CUSTOM)
        .export_values();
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
