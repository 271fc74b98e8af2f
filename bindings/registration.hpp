// The pieces of the module body, registered by module.cpp in a fixed order: every later
// signature and default refers to the enums, so they must exist first.
#pragma once

#include <pybind11/pybind11.h>

namespace dravik::bindings {

void RegisterEnums(pybind11::module_& m);
void RegisterValueClasses(pybind11::module_& m);
void RegisterInterfaceClass(pybind11::module_& m);
void RegisterConfigConstants(pybind11::module_& m);
void RegisterModuleFunctions(pybind11::module_& m);
void RegisterMotorCountConstants(pybind11::module_& m);

}  // namespace dravik::bindings
