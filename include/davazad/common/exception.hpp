#pragma once
// Exceptions of the runtime: the error-code table, Exception and its subclasses, the throw
// macro that records the throw site, and the checks of operating-system results.

#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

namespace davazad::common {

// One entry of the error-code table. Exceptions carry the code only; the texts are kept for
// callers that want to describe a code.
struct ErrorCode {
  int32_t code;
  const char* desc;
};

inline constexpr ErrorCode kErrorSuccess{0, "Success"};
inline constexpr ErrorCode kErrorCommon{1001, "common error"};
inline constexpr ErrorCode kErrorBadCast{1002, "Bad cast error"};
inline constexpr ErrorCode kErrorFuture{1003, "Future error"};
inline constexpr ErrorCode kErrorFutureFault{1004, "Future fault error"};
inline constexpr ErrorCode kErrorJson{1005, "Json data error"};
inline constexpr ErrorCode kErrorSystem{1006, "System error"};
inline constexpr ErrorCode kErrorFile{1007, "File operation error"};
inline constexpr ErrorCode kErrorSocket{1008, "Socket operaton error"};
inline constexpr ErrorCode kErrorIO{1009, "IO operaton error"};
inline constexpr ErrorCode kErrorLock{1010, "Lock operation error"};
inline constexpr ErrorCode kErrorNetwork{1011, "Network error"};
inline constexpr ErrorCode kErrorTimeout{1012, "Timeout error"};
inline constexpr ErrorCode kErrorUnknown{-1, "Unknown error"};
inline constexpr ErrorCode kErrorDds{2001, "dds error"};

class Exception : public std::exception {
public:
  Exception(int32_t code, const std::string& message);
  Exception(const Exception& other) = default;
  // A move leaves the source intact so a rethrown or logged source keeps its details.
  Exception(Exception&& other) : Exception(static_cast<const Exception&>(other)) {}
  Exception& operator=(const Exception& other) = default;
  ~Exception() override;

  const char* what() const noexcept override;
  virtual std::string GetClassName() const;

  // Records the throw site; returns this object so it can be thrown in one expression.
  Exception& Init(const char* file, const char* function, int32_t line);

  int32_t GetCode() const { return mCode; }
  const std::string& GetMessage() const { return mMessage; }
  const std::string& GetFile() const { return mFile; }
  const std::string& GetFunction() const { return mFunction; }
  int32_t GetLine() const { return mLine; }

  std::string ToString() const;
  void AddDetail(std::ostringstream& out) const;

private:
  int32_t mCode;
  std::string mMessage;
  std::string mFile;
  std::string mFunction;
  int32_t mLine;
};

#define DAVAZAD_DECLARE_EXCEPTION(Name, errorCode)                                    \
  class Name : public Exception {                                                     \
  public:                                                                             \
    explicit Name(const std::string& message) : Exception(errorCode.code, message) {} \
    Name(const Name& other) = default;                                                \
    Name(Name&& other) : Exception(static_cast<const Exception&>(other)) {}           \
    Name& operator=(const Name& other) = default;                                     \
    ~Name() override;                                                                 \
    std::string GetClassName() const override;                                        \
  }

DAVAZAD_DECLARE_EXCEPTION(CommonException, kErrorCommon);
DAVAZAD_DECLARE_EXCEPTION(BadCastException, kErrorBadCast);
DAVAZAD_DECLARE_EXCEPTION(FutureException, kErrorFuture);
DAVAZAD_DECLARE_EXCEPTION(FutureFaultException, kErrorFutureFault);
DAVAZAD_DECLARE_EXCEPTION(JsonException, kErrorJson);
DAVAZAD_DECLARE_EXCEPTION(SystemException, kErrorSystem);
DAVAZAD_DECLARE_EXCEPTION(FileException, kErrorFile);
DAVAZAD_DECLARE_EXCEPTION(IOException, kErrorIO);
DAVAZAD_DECLARE_EXCEPTION(LockException, kErrorLock);
DAVAZAD_DECLARE_EXCEPTION(TimeoutException, kErrorTimeout);
DAVAZAD_DECLARE_EXCEPTION(DdsException, kErrorDds);

#undef DAVAZAD_DECLARE_EXCEPTION

// Throws ExceptionClass(message) carrying the real throw site: file, full signature, line.
#define DAVAZAD_THROW(ExceptionClass, message)                    \
  do {                                                            \
    ExceptionClass davazadThrown_(message);                       \
    davazadThrown_.Init(__FILE__, __PRETTY_FUNCTION__, __LINE__); \
    throw davazadThrown_;                                         \
  } while (0)

// Checks of operating-system results. A failed check prints one "UT_ASSERT" line on standard
// output; unless debug is set it then aborts. Each returns r when it does not abort.
int32_t AssertEqual(int32_t r, int32_t expected, bool debug, const char* file, const char* function,
                    int32_t line);
int32_t AssertEqual(int32_t r, int32_t expected, int32_t expectedErrno, bool debug,
                    const char* file, const char* function, int32_t line);
int32_t AssertEqualEx(int32_t r, int32_t expected, int32_t expectedErrno, bool debug,
                      const char* file, const char* function, int32_t line);
int32_t AssertNotEqual(int32_t r, int32_t value, bool debug, const char* file, const char* function,
                       int32_t line);

#define DAVAZAD_ASSERT_EQUAL(r, expected, debug) \
  ::davazad::common::AssertEqual((r), (expected), (debug), __FILE__, __PRETTY_FUNCTION__, __LINE__)
#define DAVAZAD_ASSERT_EQUAL_ERRNO(r, expected, expectedErrno, debug)                 \
  ::davazad::common::AssertEqual((r), (expected), (expectedErrno), (debug), __FILE__, \
                                 __PRETTY_FUNCTION__, __LINE__)
#define DAVAZAD_ASSERT_EQUAL_EX(r, expected, expectedErrno, debug)                      \
  ::davazad::common::AssertEqualEx((r), (expected), (expectedErrno), (debug), __FILE__, \
                                   __PRETTY_FUNCTION__, __LINE__)
#define DAVAZAD_ASSERT_NOT_EQUAL(r, value, debug) \
  ::davazad::common::AssertNotEqual((r), (value), (debug), __FILE__, __PRETTY_FUNCTION__, __LINE__)

}  // namespace davazad::common
