// Futures: one outcome only, faults as exceptions, time-outs, and waiters woken from another
// thread.

#include "davazad/common/future.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "davazad/common/utility/time_helper.hpp"

using namespace davazad::common;

namespace {

// Runs f and returns the message of an E it throws. Any other std::exception, or no throw at all,
// records a failure and returns empty.
template <typename E, typename F>
std::string MessageOf(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e.GetMessage();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "other exception: " << e.what();
    return "";
  }
  ADD_FAILURE() << "nothing thrown";
  return "";
}

}  // namespace

TEST(Future, DeliversTheResultOnceAndRefusesASecondOutcome) {
  FutureWrapper f;
  // Messages below show the state as a number: 0 while pending, 1 after Ready, 2 after Fault.
  EXPECT_EQ(f.GetState(), Future::DEFER);
  EXPECT_TRUE(f.IsDeferred());
  f.Ready(Any(7));
  EXPECT_TRUE(f.IsReady());
  // A ready future returns true at once, with a zero or a positive limit.
  EXPECT_TRUE(f.Wait(0));
  EXPECT_TRUE(f.Wait(1000));
  EXPECT_EQ(AnyCast<int>(f.GetValue(0)), 7);

  // Once an outcome is set, Ready, Fault and GetFaultMessage throw with the current state, and the
  // first value stays.
  EXPECT_EQ(MessageOf<FutureException>([&] { f.Ready(Any(8)); }), "Future Ready error. state:1");
  EXPECT_EQ(MessageOf<FutureException>([&] { f.Fault(Any("x")); }), "Future Fault error. state:1");
  EXPECT_EQ(MessageOf<FutureException>([&] { f.GetFaultMessage(); }),
            "Future state is not fault. state:1");
  EXPECT_EQ(AnyCast<int>(f.GetValue(0)), 7);
  EXPECT_EQ(f.GetState(), Future::READY);
}

TEST(Future, FaultMessageBecomesTheFaultException) {
  struct Case {
    const char* what;
    Any message;
    std::string expected;
  } cases[] = {{"text", Any("motor 3 failed"), "motor 3 failed"}, {"empty", Any(), ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FutureWrapper f;
    // GetValue then throws FutureFaultException carrying the fault text; an empty Any gives an
    // empty message.
    f.Fault(c.message);
    EXPECT_TRUE(f.IsFault());
    EXPECT_TRUE(f.Wait(0));
    try {
      f.GetValue(0);
      ADD_FAILURE() << "nothing thrown";
    } catch (const FutureFaultException& e) {
      EXPECT_EQ(e.GetMessage(), c.expected);
      EXPECT_EQ(e.GetCode(), 1004);
    }
    EXPECT_EQ(f.GetFaultMessage().Empty(), c.message.Empty());
    EXPECT_EQ(MessageOf<FutureException>([&] { f.Fault(Any("again")); }),
              "Future Fault error. state:2");
    EXPECT_EQ(MessageOf<FutureException>([&] { f.Ready(Any(1)); }), "Future Ready error. state:2");
  }
  FutureWrapper notText;
  // A fault message that is not text makes GetValue throw BadCastException instead.
  notText.Fault(Any(5));
  EXPECT_THROW(notText.GetValue(0), BadCastException);
}

TEST(Future, PendingFutureTimesOutOrReportsNoFault) {
  FutureWrapper f;
  const uint64_t start = GetCurrentMonotonicTimeNanosecond();
  EXPECT_FALSE(f.Wait(1000));
  // The limit is in microseconds: Wait(1000) must last at least 1 ms, which is 1,000,000 ns.
  EXPECT_GE(GetCurrentMonotonicTimeNanosecond() - start, 1000000u);
  EXPECT_EQ(MessageOf<TimeoutException>([&] { f.GetValue(1000); }),
            "Future GetValue timeout error");
  EXPECT_EQ(MessageOf<FutureException>([&] { f.GetFaultMessage(); }),
            "Future state is not fault. state:0");
  EXPECT_TRUE(f.IsDeferred());
}

TEST(Future, WaitersReturnOnceAnotherThreadDelivers) {
  // Untimed (0 and negative) and timed waiters at the same time; every one must be woken.
  struct Waiter {
    int64_t limit;
    bool useGetValue;
  };
  // 60000000 µs is 60 s, a limit that should not run out during the test.
  const Waiter waiters[] = {
      {0, false}, {-5, false}, {0, true}, {60000000, false}, {60000000, true}};
  FutureWrapper f;
  std::atomic<int> started{0};
  std::atomic<int> woken{0};
  std::vector<std::thread> threads;
  for (const Waiter& w : waiters) {
    threads.emplace_back([&, w] {
      ++started;
      if (w.useGetValue) {
        EXPECT_EQ(AnyCast<std::string>(f.GetValue(w.limit)), "done");
      } else {
        EXPECT_TRUE(f.Wait(w.limit));
      }
      ++woken;
    });
  }
  // Spins until every thread has started, then sleeps 20 ms so the waiters are likely blocked. No
  // waiter may return before Ready.
  while (started.load() < static_cast<int>(threads.size())) {
    MicroSleep(1000);
  }
  MicroSleep(20000);
  EXPECT_EQ(woken.load(), 0);
  // A single Ready must wake every waiter, timed and untimed alike.
  f.Ready(Any("done"));
  for (std::thread& t : threads) {
    t.join();
  }
  EXPECT_EQ(woken.load(), static_cast<int>(threads.size()));
}
