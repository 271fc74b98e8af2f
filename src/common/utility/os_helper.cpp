// Process ids and the executable's path from /proc, thread names, CPU pinning and scheduling
// through the pthread calls.

#include "davazad/common/utility/os_helper.hpp"

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "davazad/common/exception.hpp"

namespace davazad::common {

namespace {

// Linux thread names hold 15 characters plus the terminating zero, and longer names make
// pthread_setname_np fail, so SetThreadName cuts them to this length.
constexpr size_t kThreadNameMax = 15;
// The number of CPUs a glibc cpu_set_t can hold; ids outside 0 to 1023 are not set.
constexpr int32_t kCpuSetSize = 1024;

// A thread of 0 stands for the calling thread in every method below.
pthread_t Target(pthread_t thread) { return thread == 0 ? pthread_self() : thread; }

}  // namespace

// Function-local static: built on the first call, with C++11 making that first construction
// thread-safe.
OsHelper* OsHelper::Instance() {
  static OsHelper instance;
  return &instance;
}

uint32_t OsHelper::GetProcessId() const { return static_cast<uint32_t>(getpid()); }

int32_t OsHelper::GetTid() const { return static_cast<int32_t>(syscall(SYS_gettid)); }

std::string OsHelper::GetProcessFileName() const {
  char path[PATH_MAX + 1];
  // readlink writes no terminating zero, so the string is built from the returned length n.
  const ssize_t n = readlink("/proc/self/exe", path, PATH_MAX);
  if (n < 0) {
    const int err = errno;
    DAVAZAD_THROW(FileException, "readlink /proc/self/exe error. errno:" + std::to_string(err));
  }
  return std::string(path, static_cast<size_t>(n));
}

std::string OsHelper::GetProcessName() const {
  const std::string path = GetProcessFileName();
  // With no slash, rfind gives npos and npos + 1 wraps to 0, so the whole path is returned.
  return path.substr(path.rfind('/') + 1);
}

// "/usr/bin/app" gives "/usr/bin", or "/usr/bin/" with the slash; an executable directly under
// root gives "/" either way.
std::string OsHelper::GetProcessDirectory(bool withEndDelim) const {
  const std::string path = GetProcessFileName();
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return withEndDelim ? "./" : ".";
  }
  if (slash == 0) {
    return "/";
  }
  return path.substr(0, withEndDelim ? slash + 1 : slash);
}

void OsHelper::SetThreadName(const std::string& name, pthread_t thread) const {
  const std::string shortName = name.substr(0, kThreadNameMax);
  const int r = pthread_setname_np(Target(thread), shortName.c_str());
  if (r != 0) {
    DAVAZAD_THROW(SystemException, "invorke pthread_setname_np error. name:" + name +
                                       ", errno:" + std::to_string(r));
  }
}

void OsHelper::CpuSet(int32_t cpuId, pthread_t thread) const {
  cpu_set_t set;
  CPU_ZERO(&set);
  // An out-of-range id leaves the set empty, which pthread_setaffinity_np rejects, so the call
  // below throws.
  if (cpuId >= 0 && cpuId < kCpuSetSize) {
    CPU_SET(cpuId, &set);
  }
  const int r = pthread_setaffinity_np(Target(thread), sizeof(set), &set);
  if (r != 0) {
    DAVAZAD_THROW(SystemException, "invorke pthread_setaffinity_np error. cpuid" +
                                       std::to_string(cpuId) + ", errno:" + std::to_string(r));
  }
}

void OsHelper::SetScheduler(int32_t policy, int32_t priority, pthread_t thread) const {
  sched_param param{};
  param.sched_priority = priority;
  // The pthread calls return their error number instead of setting errno, which is why r goes into
  // the message. SCHED_FIFO normally needs privilege and fails otherwise.
  const int r = pthread_setschedparam(Target(thread), policy, &param);
  if (r != 0) {
    DAVAZAD_THROW(SystemException,
                  "invorke pthread_setschedparam error. policy:" + std::to_string(policy) +
                      ", priority:" + std::to_string(priority) + ", errno:" + std::to_string(r));
  }
}

}  // namespace davazad::common
