// Log buffers and stores: flush threshold and size limit, when file stores write, the writer
// thread's pinning and retries, and records that stay whole lines.

#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "davazad/common/log/log_buffer.hpp"
#include "davazad/common/log/log_keeper.hpp"
#include "davazad/common/log/log_store.hpp"
#include "davazad/common/log/logger.hpp"
#include "log_test_util.hpp"

namespace davazad::common {
namespace {

using dravik_test::Exists;
using dravik_test::ReadAll;
using dravik_test::TempDir;

std::shared_ptr<LogKeeper> Keeper(const std::string& fileName, int64_t writeInter = 100000,
                                  int32_t cpuId = -1) {
  return std::make_shared<LogKeeper>(std::make_shared<LogStorePolicy>(
      "s", LOG_STORE_FILE, 2, 104857600, writeInter, cpuId, fileName, ""));
}

// Kernel id of a thread of this process with the given name, or 0 when there is none.
pid_t ThreadNamed(const std::string& name) {
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    if (ReadAll(task.path().string() + "/comm") == name + "\n") {
      return static_cast<pid_t>(std::stol(task.path().filename().string()));
    }
  }
  return 0;
}

// The CPUs a thread (0: the calling one) may run on, as "0,1,...".
std::string AffinityText(pid_t tid) {
  cpu_set_t set;
  CPU_ZERO(&set);
  EXPECT_EQ(::sched_getaffinity(tid, sizeof(set), &set), 0);
  std::string text;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &set)) {
      text += std::to_string(cpu) + ",";
    }
  }
  return text;
}

TEST(LogBuffer, FlushThresholdAndSizeLimit) {
  LogBuffer buffer;
  std::string out;
  EXPECT_FALSE(buffer.Get(out));
  EXPECT_TRUE(buffer.Append(std::string(LogBuffer::kFlushSize, 'a')));
  EXPECT_FALSE(buffer.Append("b"));  // 64512 bytes held: time to write out
  ASSERT_TRUE(buffer.Get(out));
  EXPECT_EQ(out.size(), LogBuffer::kFlushSize + 1);
  EXPECT_TRUE(buffer.Empty());

  // 3 bytes below the limit: 4 bytes are dropped, 3 fit.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(buffer.Append(std::string(LogBuffer::kMaxSize - 3, 'c')));
  EXPECT_FALSE(buffer.Append("dddd"));
  EXPECT_FALSE(buffer.Append("eee"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "log data cache reached max buffer size:4194303\n");
  std::string all;
  ASSERT_TRUE(buffer.Get(all));
  EXPECT_EQ(all.size(), LogBuffer::kMaxSize);
  EXPECT_EQ(all.substr(all.size() - 4), "ceee");
}

TEST(LogBuffer, RecordLongerThanTheLimitIsNeverStored) {
  LogBlockBuffer buffer;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(buffer.Append(std::string(LogBuffer::kMaxSize + 1, 'x')));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "log data cache reached max buffer size:4194303\n");
  EXPECT_TRUE(buffer.Empty());
}

TEST(LogFileStore, WritesOnlyPastTheThresholdOrAtDestruction) {
  TempDir dir;
  const std::string x = dir / "sync.LOG";
  const std::string record = std::string(99, 'r') + "\n";
  std::string expected;
  {
    LogFileStore store(Keeper(x));
    for (int i = 0; i < 10; ++i) {
      store.Append(record);
      expected += record;
    }
    EXPECT_FALSE(Exists(x));

    // 645 records of 100 bytes are 64500 bytes, the 646th passes 64511.
    for (int i = 10; i < 645; ++i) {
      store.Append(record);
      expected += record;
    }
    EXPECT_FALSE(Exists(x));
    store.Append(record);
    expected += record;
    EXPECT_EQ(ReadAll(x), expected);

    store.Append("tail\n");
    expected += "tail\n";
    EXPECT_EQ(ReadAll(x).size(), expected.size() - 5);
  }
  EXPECT_EQ(ReadAll(x), expected);
}

TEST(LogFileAsyncStore, WriterThreadWritesWithoutBeingStopped) {
  TempDir dir;
  const std::string x = dir / "async.LOG";
  LogFileAsyncStore store(Keeper(x, 2000));
  store.Append("first\n");
  EXPECT_TRUE(test_support::WaitUntil([&] { return ReadAll(x) == "first\n"; }));
  store.Append("second\n");
  EXPECT_TRUE(test_support::WaitUntil([&] { return ReadAll(x) == "first\nsecond\n"; }));
}

TEST(LogFileAsyncStore, WriterOnACpuTheProcessCannotUseRunsUnpinnedAfterOneReport) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  ASSERT_EQ(::sched_getaffinity(0, sizeof(allowed), &allowed), 0);
  int usable = 0;
  while (!CPU_ISSET(usable, &allowed)) {
    ++usable;
  }
  // The first CPU number past those the machine has; a mere affinity mask is no limit for
  // a thread that asks for another CPU of the machine.
  const int32_t missing = static_cast<int32_t>(::sysconf(_SC_NPROCESSORS_CONF));
  const std::string unpinned = AffinityText(0);
  const std::string refused =
      "log writer cpu set error, writing unpinned. msg:invorke pthread_setaffinity_np error. cpuid";
  const std::string einval = ", errno:" + std::to_string(EINVAL) + "\n";
  struct Case {
    const char* what;
    int32_t cpu;
    std::string affinity;
    std::string err;
  } cases[] = {
      {"a CPU it may use", usable, std::to_string(usable) + ",", ""},
      {"a CPU the machine does not have", missing, unpinned,
       refused + std::to_string(missing) + einval},
      {"a CPU past the 1024-place set", 5000, unpinned, refused + "5000" + einval},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case's writer thread may still be on its way out.
    ASSERT_TRUE(test_support::WaitUntil([] { return ThreadNamed("logWriter") == 0; }));
    TempDir dir;
    const std::string x = dir / "pinned.LOG";
    testing::internal::CaptureStderr();
    {
      LogFileAsyncStore store(Keeper(x, 2000, c.cpu));
      store.Append("first\n");
      EXPECT_TRUE(test_support::WaitUntil([&] { return ReadAll(x) == "first\n"; }));
      const pid_t writer = ThreadNamed("logWriter");
      EXPECT_NE(writer, 0);
      EXPECT_EQ(AffinityText(writer), c.affinity);
      // Later periods keep writing, and do not repeat the report.
      store.Append("second\n");
      EXPECT_TRUE(test_support::WaitUntil([&] { return ReadAll(x) == "first\nsecond\n"; }));
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
  }
}

TEST(LogFileAsyncStore, DestructionWritesWhatIsLeft) {
  TempDir dir;
  const std::string x = dir / "async.LOG";
  {
    // A period of a second: the records are still in memory when the store goes.
    LogFileAsyncStore store(Keeper(x, 1000000));
    store.Append("a\n");
    store.Append("b\n");
  }
  EXPECT_EQ(ReadAll(x), "a\nb\n");
}

TEST(LogFileAsyncStore, FailedWriteIsRetriedAndNothingBehindItIsLost) {
  TempDir dir;
  const std::string x = dir / "async.LOG";
  // While a directory holds the file's name, every write fails.
  ASSERT_EQ(::mkdir(x.c_str(), 0755), 0);
  auto store = std::make_unique<LogFileAsyncStore>(Keeper(x, 2000));

  // Watch standard output for the writer thread's failure report. A report racing with the
  // restore below must not end the process when the pipe is gone.
  ::signal(SIGPIPE, SIG_IGN);
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  std::cout.flush();
  const int savedStdout = ::dup(1);
  ASSERT_EQ(::dup2(pipeFds[1], 1), 1);
  store->Append("kept\n");
  std::string seen;
  char chunk[256];
  while (seen.find("log append error") == std::string::npos) {
    const ssize_t n = ::read(pipeFds[0], chunk, sizeof(chunk));
    ASSERT_GT(n, 0);
    seen.append(chunk, static_cast<size_t>(n));
  }
  std::cout.flush();
  ::dup2(savedStdout, 1);
  ::close(savedStdout);
  ::close(pipeFds[1]);
  ::close(pipeFds[0]);

  // The failed text is now pending; a later record collects behind it.
  store->Append("behind\n");
  ASSERT_EQ(::rmdir(x.c_str()), 0);
  store.reset();
  EXPECT_EQ(ReadAll(x), "kept\nbehind\n");
}

TEST(LogStores, RecordsFromSeveralThreadsStayWholeLines) {
  TempDir dir;
  const std::string x = dir / "threads.LOG";
  constexpr int kThreads = 4;
  constexpr int kRecords = 2000;
  {
    auto store = std::make_shared<LogFileAsyncStore>(Keeper(x, 2000));
    const Logger logger(LOG_ALL, store);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&logger, t] {
        for (int i = 0; i < kRecords; ++i) {
          logger.Log(LOG_INFO, "thread ", t, " record ", i, " ",
                     std::string(50, static_cast<char>('a' + t)));
        }
      });
    }
    for (std::thread& thread : threads) {
      thread.join();
    }
  }
  const std::regex line(
      R"(^\[[^\]]+\] \[INFO\] \[\d+\] \[\d+\] thread (\d) record (\d+) ([a-z])\3{49}$)");
  std::istringstream in(ReadAll(x));
  std::string text;
  std::vector<int> next(kThreads, 0);
  while (std::getline(in, text)) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(text, m, line)) << text;
    const int t = std::stoi(m[1]);
    ASSERT_EQ(m[3].str()[0], 'a' + t);
    // Each thread's records arrive whole and in its own order.
    ASSERT_EQ(std::stoi(m[2]), next[t]++);
  }
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(next[t], kRecords);
  }
}

TEST(LogStores, StandardOutputGetsWholeRecords) {
  LogStdoutStore out;
  LogStderrStore err;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  out.Append("to out\n");
  err.Append("to err\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "to err\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "to out\n");
}

}  // namespace
}  // namespace davazad::common
