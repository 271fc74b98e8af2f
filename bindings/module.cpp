// Entry point of the extension. The macro's default options give the multi-phase definition
// with the interpreter-version check and refuse sub-interpreters.
#include "registration.hpp"

PYBIND11_MODULE(dravik_interface, m) {
  namespace b = dravik::bindings;
  m.doc() = "General Davazad robot interface supporting both HG and GO2 message types";
  b::RegisterEnums(m);
  b::RegisterValueClasses(m);
  b::RegisterInterfaceClass(m);
  b::RegisterConfigConstants(m);
  b::RegisterModuleFunctions(m);
  b::RegisterMotorCountConstants(m);
}
