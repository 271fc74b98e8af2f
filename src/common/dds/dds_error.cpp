// Turning a failure of the DDS binding into a logged DdsException that carries the caller's
// throw site.

#include "davazad/common/dds/dds_error.hpp"

#include "davazad/common/exception.hpp"

namespace davazad::common {

std::string DdsErrorText(const char* className, const char* what) {
  std::string text("Catch dds::core exception. Class:");
  text += className;
  text += ", Message:";
  text += what;
  return text;
}

void ThrowDdsError(Logger* logger, const DdsThrowSite& site, const char* className,
                   const char* what) {
  std::string text = DdsErrorText(className, what);
  if (logger != nullptr) {
    logger->Log(LOG_ERROR, text);
  }
  DdsException e(text);
  e.Init(site.file, site.function, site.line);
  throw e;
}

}  // namespace davazad::common
