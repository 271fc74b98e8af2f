// The process's one DDS participant: its configuration text and its first-Init-wins life.
// Each test runs in a process of its own, so each starts with a fresh factory.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "channel_test_support.hpp"
#include "davazad/common/exception.hpp"
#include "davazad/common/log/logger.hpp"
#include "davazad/robot/channel/channel_publisher.hpp"
#include "davazad/robot/channel/channel_subscriber.hpp"

namespace {

using namespace channel_test;
using davazad::common::DdsException;
using davazad::robot::ChannelFactory;
using davazad::robot::ChannelPublisher;
using davazad::robot::ChannelSubscriber;
using davazad::robot::MakeNetworkInterfaceConfig;

// Expected configuration text. The caller passes the attribute value already escaped, and it is
// inserted verbatim.
std::string ConfigNaming(const std::string& attributeValue) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><CycloneDDS><Domain Id=\"any\"><General>"
         "<Interfaces><NetworkInterface name=\"" +
         attributeValue +
         "\" priority=\"default\" multicast=\"default\" /></Interfaces></General></Domain>"
         "</CycloneDDS>";
}

// An empty name gives an empty configuration. Any other name is placed inside the name attribute
// with its five XML special characters turned into entities, so a quote cannot close the attribute
// early. The placeholder-like name passes through unchanged.
TEST(ChannelFactoryConfig, NamesTheInterfaceInOneAttribute) {
  struct Case {
    std::string name;
    std::string config;
  };
  const Case cases[] = {
      {"", ""},
      {"lo", ConfigNaming("lo")},
      {"enp3s0.100", ConfigNaming("enp3s0.100")},
      {"$__NETWORK_INTERFACE__$", ConfigNaming("$__NETWORK_INTERFACE__$")},
      {"a\"b'c<d>e&f", ConfigNaming("a&quot;b&apos;c&lt;d&gt;e&amp;f")},
      {"lo\" multicast=\"false", ConfigNaming("lo&quot; multicast=&quot;false")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakeNetworkInterfaceConfig(c.name), c.config) << c.name;
  }
  // The template is one line of 224 characters around its 23-character placeholder.
  EXPECT_EQ(MakeNetworkInterfaceConfig("x").size(), 224u - 23u + 1u);
}

// The subscriber is set up first and the publisher writes again on each poll, so the result does
// not hang on whether one early write arrives.
bool ChannelCarriesASample() {
  std::atomic<int> received{0};
  ChannelSubscriber<Message> subscriber("rt/factorytest");
  subscriber.InitChannel([&](const void*) { ++received; }, 1);
  ChannelPublisher<Message> publisher("rt/factorytest");
  publisher.InitChannel();
  return test_support::WaitUntil([&] {
    publisher.Write(MakeMessage(1), 0);
    return received.load() > 0;
  });
}

// Only the first Init configures the participant: a second Init with a bad interface neither
// throws nor breaks a channel.
TEST(ChannelFactory, FirstInitWinsAndLaterOnesChangeNothing) {
  InitFactoryOnLoopback();
  // Would fail if it took effect: the name is no interface of this machine.
  EXPECT_NO_THROW(ChannelFactory::Instance()->Init(1, "no-such-if0"));
  EXPECT_TRUE(ChannelCarriesASample());
}

// Before any Init, a channel cannot be created. A failing first Init throws DdsException code 2001
// with its origin recorded, and the factory stays uninitialised. A later Init on loopback then
// succeeds.
TEST(ChannelFactory, FailedFirstInitLeavesItUninitialisedForARetry) {
  ChannelPublisher<Message> early("rt/factorytest");
  EXPECT_THROW(early.InitChannel(), DdsException);

  try {
    ChannelFactory::Instance()->Init(0, "no-such-if0");
    ADD_FAILURE() << "nothing thrown";
  } catch (const DdsException& e) {
    EXPECT_EQ(e.GetCode(), 2001);
    EXPECT_EQ(e.GetMessage().rfind("Catch dds::core exception. Class:::dds::core::", 0), 0u)
        << e.GetMessage();
    EXPECT_NE(e.GetFile().find("src/common/dds/dds_entity.cpp"), std::string::npos);
    EXPECT_NE(e.GetFunction().find("DdsParticipant::DdsParticipant("), std::string::npos);
    EXPECT_GT(e.GetLine(), 0);
  }
  InitFactoryOnLoopback();
  EXPECT_TRUE(ChannelCarriesASample());
}

TEST(ChannelFactory, InterfaceNameCannotAlterTheConfiguration) {
  // Unescaped, this name would add a tracing section that writes the trace file.
  const std::string trace = "/tmp/dravik-injected-" + std::to_string(getpid()) + ".log";
  // The name tries to close the attribute and its elements and open a Tracing section. Escaped, it
  // stays one bad interface name, so Init throws and the trace file never appears.
  const std::string name =
      "lo\"/></Interfaces></General><Tracing><Verbosity>finest</Verbosity>"
      "<OutputFile>" +
      trace +
      "</OutputFile></Tracing><General><Interfaces>"
      "<NetworkInterface name=\"lo";
  EXPECT_THROW(ChannelFactory::Instance()->Init(0, name), DdsException);
  EXPECT_NE(access(trace.c_str(), F_OK), 0) << trace << " was written";
  // Removes the file in any case, so one failing run does not leave it behind for the next.
  unlink(trace.c_str());
}

// Writes a logging configuration that sends INFO from the factory's logger to stderr, loads it,
// and removes the file. It then captures stderr across two Inits. The init record must appear
// exactly once, preceded by an INFO tag. The test is skipped when the logger is absent.
TEST(ChannelFactory, FirstInitIsLoggedAtInfoWhenLoggingIsConfigured) {
  char conf[] = "/tmp/dravik-logconf-XXXXXX";
  const int fd = mkstemp(conf);
  ASSERT_GE(fd, 0);
  const std::string text = R"({"Policy": {"/davazad/dds/dds_factory_model": {"Level": "INFO", )"
                           R"("Store": "err"}}, "Store": {"err": {"Type": "STDERR"}}})";
  ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(fd);
  davazad::common::LogInit(conf, false);
  unlink(conf);

  testing::internal::CaptureStderr();
  InitFactoryOnLoopback();
  ChannelFactory::Instance()->Init(0, "lo");
  const std::string log = testing::internal::GetCapturedStderr();
  if (davazad::common::GetLogger("/davazad/dds/dds_factory_model") == nullptr) {
    GTEST_SKIP() << "logging was configured earlier in this process";
  }
  const std::string record = "] Dds model inited default. domainId:0\n";
  const size_t at = log.find(record);
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_EQ(log.find(record, at + 1), std::string::npos) << log;  // once, for the first Init
  EXPECT_NE(log.rfind("] [INFO] [", at), std::string::npos) << log;
}

}  // namespace
