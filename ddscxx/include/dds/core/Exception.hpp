#pragma once
// The binding's exception family. Every class is a std::exception with the library's message;
// none derives from another besides Exception, so a handler list can tell them apart.

#include <exception>
#include <string>

namespace dds::core {

class Exception : public std::exception {
public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

private:
  std::string message_;
};

#define DDSCXX_EXCEPTION(name)                                            \
  class name : public Exception {                                         \
  public:                                                                 \
    explicit name(std::string message) : Exception(std::move(message)) {} \
  };

DDSCXX_EXCEPTION(Error)
DDSCXX_EXCEPTION(InvalidArgumentError)
DDSCXX_EXCEPTION(TimeoutError)
DDSCXX_EXCEPTION(UnsupportedError)
DDSCXX_EXCEPTION(AlreadyClosedError)
DDSCXX_EXCEPTION(IllegalOperationError)
DDSCXX_EXCEPTION(NotEnabledError)
DDSCXX_EXCEPTION(PreconditionNotMetError)
DDSCXX_EXCEPTION(ImmutablePolicyError)
DDSCXX_EXCEPTION(InconsistentPolicyError)
DDSCXX_EXCEPTION(OutOfResourcesError)
DDSCXX_EXCEPTION(InvalidDowncastError)
DDSCXX_EXCEPTION(NullReferenceError)
DDSCXX_EXCEPTION(InvalidDataError)

#undef DDSCXX_EXCEPTION

}  // namespace dds::core

namespace org::eclipse::cyclonedds::core {

// Throws the exception class that matches a negative libddsc return code; `what` names the
// operation that failed. Returns the code unchanged when it is not an error.
int check_retcode(int rc, const char* what);

}  // namespace org::eclipse::cyclonedds::core
