// Exception's text and throw site, the names of its subclasses, and the checks of
// operating-system results that report a failure and abort unless asked only to report.

#include "davazad/common/exception.hpp"

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <iostream>

namespace davazad::common {

// mLine starts at 0, so AddDetail prints no throw site until Init has set a file, a function and a
// positive line.
Exception::Exception(int32_t code, const std::string& message)
    : mCode(code), mMessage(message), mLine(0) {}

Exception::~Exception() = default;

const char* Exception::what() const noexcept { return mMessage.c_str(); }

std::string Exception::GetClassName() const { return "Exception"; }

// Returns the same object, so the call can be chained on an exception before it is thrown.
Exception& Exception::Init(const char* file, const char* function, int32_t line) {
  mFile = file;
  mFunction = function;
  mLine = line;
  return *this;
}

std::string Exception::ToString() const {
  std::ostringstream out;
  AddDetail(out);
  return out.str();
}

void Exception::AddDetail(std::ostringstream& out) const {
  out << "Catch " << GetClassName() << " code:" << mCode << ", message:" << mMessage << std::endl;
  if (!mFile.empty() && !mFunction.empty() && mLine > 0) {
    out << " at __FILE__:" << mFile << ", __LINE__:" << mLine << ", __FUNCTION__:" << mFunction
        << std::endl;
  }
}

// Gives each subclass a defaulted destructor and a GetClassName that returns the stringized name,
// e.g. "JsonException", which AddDetail prints in place of "Exception".
#define DAVAZAD_DEFINE_EXCEPTION(Name) \
  Name::~Name() = default;             \
  std::string Name::GetClassName() const { return #Name; }

DAVAZAD_DEFINE_EXCEPTION(CommonException)
DAVAZAD_DEFINE_EXCEPTION(BadCastException)
DAVAZAD_DEFINE_EXCEPTION(FutureException)
DAVAZAD_DEFINE_EXCEPTION(FutureFaultException)
DAVAZAD_DEFINE_EXCEPTION(JsonException)
DAVAZAD_DEFINE_EXCEPTION(SystemException)
DAVAZAD_DEFINE_EXCEPTION(FileException)
DAVAZAD_DEFINE_EXCEPTION(IOException)
DAVAZAD_DEFINE_EXCEPTION(LockException)
DAVAZAD_DEFINE_EXCEPTION(TimeoutException)
DAVAZAD_DEFINE_EXCEPTION(DdsException)

#undef DAVAZAD_DEFINE_EXCEPTION

namespace {

// Prints to stdout the epoch seconds, the kernel thread id, the site, r and the saved errno. It
// aborts unless debug is set; with debug it returns r unchanged, so the check can wrap the checked
// call.
int32_t Fail(int32_t r, bool debug, const char* file, const char* function, int32_t line) {
  // errno is read first: the time and thread-id calls must not disturb what is reported.
  const int err = errno;
  std::cout << "[" << time(nullptr) << "] [" << syscall(SYS_gettid) << "] UT_ASSERT "
            << (debug ? "DEBUG" : "ABORT") << " at __FILE__:" << file
            << ", __FUNCTION__:" << function << ", __LINE__:" << line << ", r:" << r
            << ", errno:" << err << std::endl;
  if (!debug) {
    abort();
  }
  return r;
}

}  // namespace

int32_t AssertEqual(int32_t r, int32_t expected, bool debug, const char* file, const char* function,
                    int32_t line) {
  if (r != expected) {
    return Fail(r, debug, file, function, line);
  }
  return r;
}

int32_t AssertEqual(int32_t r, int32_t expected, int32_t expectedErrno, bool debug,
                    const char* file, const char* function, int32_t line) {
  // Fails only when both checks miss. For example, r=-1 with expected 0 still passes when errno
  // equals expectedErrno.
  if (r != expected && errno != expectedErrno) {
    return Fail(r, debug, file, function, line);
  }
  return r;
}

int32_t AssertEqualEx(int32_t r, int32_t expected, int32_t expectedErrno, bool debug,
                      const char* file, const char* function, int32_t line) {
  // Same rule as the three-value overload, except that r == 0 also passes whatever expected is.
  if (r != 0 && r != expected && errno != expectedErrno) {
    return Fail(r, debug, file, function, line);
  }
  return r;
}

int32_t AssertNotEqual(int32_t r, int32_t value, bool debug, const char* file, const char* function,
                       int32_t line) {
  // Fails only when r equals the forbidden value, e.g. r=-1 with value -1; any other r is returned
  // as is.
  if (r == value) {
    return Fail(r, debug, file, function, line);
  }
  return r;
}

}  // namespace davazad::common
