#include "davazad/common/thread/thread.hpp"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>

#include "davazad/common/utility/time_helper.hpp"

using namespace davazad::common;

namespace {

std::string CurrentThreadName() {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    return name;
}

int LowestAllowedCpu() {
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof(set), &set);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set)) {
            return cpu;
        }
    }
    return -1;
}

std::string AffinityText() {
    cpu_set_t set;
    CPU_ZERO(&set);
    pthread_getaffinity_np(pthread_self(), sizeof(set), &set);
    std::string text;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set)) {
            text += std::to_string(cpu) + ",";
        }
    }
    return text;
}

std::string FaultText(Thread& t) {
    EXPECT_TRUE(t.Wait(0));
    EXPECT_TRUE(t.IsFault());
    const Any& m = t.GetFaultMessage();
    return m.Empty() ? std::string("<empty>") : AnyCast<std::string>(m);
}

}  // namespace

TEST(Thread, DeliversTheResultAndIsPendingWhileRunning) {
    std::atomic<bool> release{false};
    Thread t("worker", -1);
    t.Run([&](int a, int b) {
        while (!release) {
            MicroSleep(1000);
        }
        return a + b;
    }, 3, 4);
    EXPECT_NE(t.GetThreadId(), pthread_t());
    EXPECT_EQ(t.GetState(), Future::DEFER);
    EXPECT_THROW(t.Run([] { return 0; }), CommonException);
    release = true;
    EXPECT_EQ(AnyCast<int>(t.GetValue(0)), 7);
    EXPECT_EQ(t.GetState(), Future::READY);
}

TEST(Thread, FailuresOfTheFunctionBecomeTheFaultMessage) {
    struct Case {
        const char* what;
        std::function<int()> body;
        std::string fault;
    } cases[] = {
        {"runtime exception", [] () -> int { DAVAZAD_THROW(CommonException, "no motor"); }, "no motor"},
        {"standard exception", [] () -> int { throw std::runtime_error("bad state"); }, "bad state"},
        {"anything else", [] () -> int { throw 42; }, "<empty>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Thread t("", -1);
        t.Run(c.body);
        EXPECT_EQ(FaultText(t), c.fault);
    }
    Thread t("", -1);
    t.Run([]() -> int { DAVAZAD_THROW(CommonException, "no motor"); });
    t.Wait(0);
    try {
        t.GetValue(0);
        ADD_FAILURE() << "nothing thrown";
    } catch (const FutureFaultException& e) {
        EXPECT_EQ(e.GetMessage(), "no motor");
    }
}

TEST(Thread, NamesTheSystemThreadWithItsFirst15Bytes) {
    const std::string inherited = CurrentThreadName();
    struct Case {
        std::string name;
        std::string expected;
    } cases[] = {
        {"command_writer", "command_writer"},
        {"a_name_longer_than_fifteen", "a_name_longer_t"},
        {"", inherited},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Thread t(c.name, -1);
        t.Run([] { return CurrentThreadName(); });
        EXPECT_EQ(AnyCast<std::string>(t.GetValue(0)), c.expected);
    }
}

TEST(Thread, PinsToTheGivenCpuOrReportsWhyNot) {
    const int cpu = LowestAllowedCpu();
    ASSERT_GE(cpu, 0);
    {
        Thread t("pinned", cpu);
        t.Run([] { return AffinityText(); });
        EXPECT_EQ(AnyCast<std::string>(t.GetValue(0)), std::to_string(cpu) + ",");
    }
    {
        Thread t("free", -1);
        t.Run([] { return AffinityText(); });
        EXPECT_EQ(AnyCast<std::string>(t.GetValue(0)), AffinityText());
    }
    {
        // A CPU outside the set pins to none: the thread fails before running its function.
        std::atomic<bool> ran{false};
        Thread t("nowhere", 5000);
        t.Run([&] { ran = true; return 0; });
        EXPECT_EQ(FaultText(t), "invorke pthread_setaffinity_np error. cpuid5000, errno:" + std::to_string(EINVAL));
        EXPECT_FALSE(ran.load());
    }
}

TEST(Thread, DestroyingAStartedThreadWaitsForItsFunction) {
    std::atomic<bool> finished{false};
    {
        Thread t("slow", -1);
        t.Run([&] {
            MicroSleep(50000);
            finished = true;
            return 0;
        });
    }
    EXPECT_TRUE(finished.load());
}
