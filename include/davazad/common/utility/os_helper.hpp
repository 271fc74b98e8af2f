#pragma once
// Process and thread facilities of the operating system: ids, the executable's path, thread
// names, CPU pinning and scheduling.

#include <pthread.h>

#include <cstdint>
#include <string>

namespace davazad::common {

// Process and thread facilities of the operating system. Failures are thrown as
// SystemException (thread operations) or FileException (the executable's path).
class OsHelper {
public:
  static OsHelper* Instance();

  uint32_t GetProcessId() const;
  // Kernel thread id of the calling thread.
  int32_t GetTid() const;

  // Full path of the running executable, from /proc/self/exe.
  std::string GetProcessFileName() const;
  // The executable's file name, without its directory.
  std::string GetProcessName() const;
  // The executable's directory, with a trailing "/" when withEndDelim is set.
  std::string GetProcessDirectory(bool withEndDelim) const;

  // Thread 0 means the calling thread. The system name keeps the first 15 bytes of name.
  void SetThreadName(const std::string& name, pthread_t thread = 0) const;
  // Pins the thread to one CPU; a CPU outside the 1024-place set pins to none and fails.
  void CpuSet(int32_t cpuId, pthread_t thread = 0) const;
  // Gives the thread a scheduling policy (SCHED_OTHER 0, SCHED_FIFO 1, ...) and priority.
  void SetScheduler(int32_t policy, int32_t priority, pthread_t thread = 0) const;

private:
  OsHelper() = default;
};

}  // namespace davazad::common
