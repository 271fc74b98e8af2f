// The typed writer and the reader's listener, queue and "rlsnr" thread. The listener is not
// attached to the DDS library here: each test takes samples by calling on_data_available
// itself, so what one take holds, and when the handler thread runs, is under the test's
// control.

#include <gtest/gtest.h>

#include <dds/dds.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "channel_test_support.hpp"
#include "davazad/common/dds/dds_factory_model.hpp"
#include "davazad/common/dds/dds_reader.hpp"
#include "davazad/common/dds/dds_writer.hpp"
#include "davazad/common/exception.hpp"
#include "davazad/common/log/logger.hpp"

namespace {

using namespace channel_test;
using namespace davazad::common;

// Holds a handler call until the test opens it.
class Gate {
public:
  // Marks the call as entered, wakes any WaitEntered, then blocks until Open. Because mOpen is
  // never reset, Pass returns at once for every caller after Open.
  void Pass() {
    std::unique_lock<std::mutex> lock(mMutex);
    mEntered = true;
    mCond.notify_all();
    mCond.wait(lock, [this] { return mOpen; });
  }
  // Returns as soon as some call has reached Pass, and at once if one already has.
  void WaitEntered() {
    std::unique_lock<std::mutex> lock(mMutex);
    mCond.wait(lock, [this] { return mEntered; });
  }
  // Releases every blocked Pass. It uses notify_all because the one condition variable also serves
  // WaitEntered.
  void Open() {
    std::lock_guard<std::mutex> lock(mMutex);
    mOpen = true;
    mCond.notify_all();
  }

private:
  std::mutex mMutex;
  std::condition_variable mCond;
  // mEntered and mOpen only ever go from false to true, always under mMutex.
  bool mEntered = false;
  bool mOpen = false;
};

// Keys of the delivered messages, in delivery order.
class Received {
public:
  // Called on whichever thread runs the handler, so every access takes mMutex. Keys returns a
  // copy.
  void Add(const void* message) {
    std::lock_guard<std::mutex> lock(mMutex);
    mKeys.push_back(static_cast<const Message*>(message)->keys);
  }
  std::vector<uint16_t> Keys() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mKeys;
  }

private:
  std::mutex mMutex;
  std::vector<uint16_t> mKeys;
};

class DdsEntityTest : public testing::Test {
protected:
  void SetUp() override {
    // Eviction records go to standard error, where a test can read them.
    char conf[] = "/tmp/dravik-logconf-XXXXXX";
    const int fd = mkstemp(conf);
    ASSERT_GE(fd, 0);
    // Every logger under the root path writes WARNING and above to a STDERR store, which
    // CaptureStderr can read.
    const std::string text =
        R"({"Policy": {"/": {"Level": "WARNING", "Store": "err"}}, "Store": {"err": {"Type": "STDERR"}}})";
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    LogInit(conf, false);
    unlink(conf);

    model = std::make_unique<DdsFactoryModel>();
    model->Init(0, davazad::robot::MakeNetworkInterfaceConfig("lo"));
    // Topic, reader and writer share one participant on the loopback interface.
    topic = std::make_shared<DdsTopic<Message>>(model->GetParticipant(), "rt/listenertest",
                                                model->GetTopicQos());
    // Deeper than the system's depth 1, so that one take can hold several samples.
    DdsReaderQos readerQos;
    readerQos.SetPolicy(DdsQosHistoryPolicy(0, 10));
    reader = std::make_unique<DdsReader<Message>>(model->GetSubscriber(), topic, readerQos);
    writer =
        std::make_unique<DdsWriter<Message>>(model->GetPublisher(), topic, model->GetWriterQos());
  }

  void Write(uint16_t keys) { ASSERT_TRUE(writer->Write(MakeMessage(keys), 0)); }
  // Runs the listener's on_data_available on the test's own thread with the reader's native
  // entity, so a take happens exactly when a test calls this.
  void Take() { reader->GetListener().on_data_available(reader->GetNative()); }
  DdsReaderListener<Message>& Listener() { return reader->GetListener(); }

  // Installs the callback first and then the queue length. The length decides where the handler
  // runs, as the tests below check.
  void SetHandler(const DdsMessageHandler& handler, int32_t queueLen) {
    Listener().SetCallback(std::make_shared<DdsReaderCallback>(handler));
    Listener().SetQueue(queueLen);
  }

  std::unique_ptr<DdsFactoryModel> model;  // made after logging is configured
  DdsTopicPtr<Message> topic;
  std::unique_ptr<DdsReader<Message>> reader;
  std::unique_ptr<DdsWriter<Message>> writer;
};

TEST_F(DdsEntityTest, FullQueueKeepsTheNewestSampleAndReportsEachEviction) {
  Gate gate;
  Received received;
  SetHandler(
      [&](const void* message) {
        received.Add(message);
        // Only the first delivery blocks in the gate; later ones return at once. This parks the
        // handler thread holding sample 1 while the next take happens.
        if (received.Keys().size() == 1) {
          gate.Pass();
        }
      },
      1);
  EXPECT_EQ(Listener().GetLastSampleTime(), 0);

  Write(1);
  Take();
  gate.WaitEntered();  // the handler thread now holds sample 1
  // The listener's last-sample time starts at 0 and becomes positive at the first take.
  const int64_t firstTime = Listener().GetLastSampleTime();
  EXPECT_GT(firstTime, 0);

  for (uint16_t keys : {2, 3, 4}) {
    Write(keys);
  }
  // Stderr is captured only around the second take, so the log holds only what that take produced.
  testing::internal::CaptureStderr();
  Take();  // one take of three: 2 is queued, 3 evicts it, 4 evicts 3
  const std::string log = testing::internal::GetCapturedStderr();
  // The second take never moves the time backwards.
  EXPECT_GE(Listener().GetLastSampleTime(), firstTime);

  gate.Open();
  ASSERT_TRUE(test_support::WaitUntil([&] { return received.Keys().size() >= 2; }));
  // Destroying the reader first ends its handler thread, so the keys read next cannot still grow.
  reader.reset();
  // With a queue of one, only the newest of the three survives, so the delivery order is 1, then
  // 4.
  EXPECT_EQ(received.Keys(), (std::vector<uint16_t>{1, 4}));

  // A null logger means this SetUp's configuration did not apply, so the record checks below would
  // have nothing to match.
  if (GetLogger("/davazad/dds/dds_entity_wrapper") == nullptr) {
    GTEST_SKIP() << "logging was configured earlier in this process";
  }
  const std::string record =
      "] earliest mesage was evicted. type:davazad_go::msg::dds_::WirelessController_\n";
  // Exactly two lines: the two eviction records (3 evicting 2, then 4 evicting 3), both at
  // WARNING.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
  size_t records = 0;
  for (size_t pos = log.find(record); pos != std::string::npos; pos = log.find(record, pos + 1)) {
    ++records;
  }
  EXPECT_EQ(records, 2u) << log;
  EXPECT_NE(log.find("] [WARNING] ["), std::string::npos) << log;
}

TEST_F(DdsEntityTest, SampleWithoutValidDataIsSkipped) {
  Received received;
  SetHandler([&](const void* message) { received.Add(message); }, 0);  // on the taking thread
  Write(1);
  Take();
  // Queue length 0 delivers during Take, so the key is visible right away.
  ASSERT_EQ(received.Keys(), std::vector<uint16_t>{1});
  const int64_t time = Listener().GetLastSampleTime();

  writer.reset();  // unregisters and disposes: the reader gets a sample without data
  dds_sample_info_t info;
  void* samples[1] = {nullptr};
  const dds_entity_t native = reader->GetNative()->get_ddsc_entity();
  // dds_read, unlike a take, leaves the sample in the reader, so the next Take still sees it. The
  // read only confirms the sample carries no valid data, and its loan is then returned.
  ASSERT_EQ(dds_read(native, samples, &info, 1, 1), 1);
  EXPECT_FALSE(info.valid_data);
  dds_return_loan(native, samples, 1);

  // The listener skips the invalid sample: no handler call and no change to the last-sample time.
  Take();
  EXPECT_EQ(received.Keys(), std::vector<uint16_t>{1});
  EXPECT_EQ(Listener().GetLastSampleTime(), time);
}

TEST_F(DdsEntityTest, QueueLengthZeroOrNegativeDeliversOnTheTakingThread) {
  for (int32_t len : {0, -3}) {
    SCOPED_TRACE(len);
    std::thread::id deliveredOn;
    Listener().SetCallback(std::make_shared<DdsReaderCallback>(
        [&](const void*) { deliveredOn = std::this_thread::get_id(); }));
    Listener().SetQueue(len);
    // Keys 10 and 13, so each case writes a distinct sample.
    Write(static_cast<uint16_t>(10 - len));
    Take();
    // The handler ran inside Take, on the test's own thread.
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
  }
}

// Destroying the reader ends its handler thread in each of the thread's waiting states.
TEST_F(DdsEntityTest, ReleaseWhileTheHandlerThreadWaitsForACallback) {
  Listener().SetCallback(std::make_shared<DdsReaderCallback>());  // no handler: it polls
  Listener().SetQueue(1);
  Write(1);
  Take();
  // With no handler set, sample 1 is never delivered, yet reset must still return.
  reader.reset();
}

TEST_F(DdsEntityTest, ReleaseWhileTheHandlerThreadWaitsOnAnEmptyQueue) {
  Received received;
  SetHandler([&](const void* message) { received.Add(message); }, 1);
  Write(1);
  Take();
  // Waiting for the one delivery leaves the thread idle on an empty queue when reset runs.
  ASSERT_TRUE(test_support::WaitUntil([&] { return received.Keys().size() == 1; }));
  reader.reset();
}

TEST_F(DdsEntityTest, ReleaseWhileAHandlerRunsWaitsForIt) {
  Gate gate;
  std::atomic<int> calls{0};
  std::atomic<bool> handlerDone{false};
  SetHandler(
      [&](const void*) {
        // Only the first call blocks, and handlerDone is set just after the gate releases it.
        if (++calls == 1) {
          gate.Pass();
          handlerDone = true;
        }
      },
      1);
  Write(1);
  Take();
  gate.WaitEntered();
  Write(2);
  Take();  // queued behind the running handler

  std::atomic<bool> releasedBeforeHandlerEnded{false};
  // Reset runs on another thread so the test can still open the gate. If reset returned while the
  // first handler was blocked, releasedBeforeHandlerEnded would read true.
  std::thread releaser([&] {
    reader.reset();
    releasedBeforeHandlerEnded = !handlerDone.load();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // room for a premature return
  gate.Open();
  releaser.join();
  EXPECT_FALSE(releasedBeforeHandlerEnded.load());
  // Sample 2 may or may not be delivered before release, so the bound is two rather than an exact
  // count.
  EXPECT_LE(calls.load(), 2);
}

TEST_F(DdsEntityTest, FailedHandlerEndsDeliveryAndReleaseDoesNotBlock) {
  std::atomic<int> calls{0};
  SetHandler(
      [&](const void*) {
        ++calls;
        throw std::runtime_error("handler failed");
      },
      1);
  Write(1);
  Take();
  // The first handler call throws, and the wait confirms it ran once.
  ASSERT_TRUE(test_support::WaitUntil([&] { return calls.load() == 1; }));
  Write(2);
  Take();  // still queued, never delivered
  reader.reset();
  // Reset returns even though a sample remains queued, and the failed handler is never called
  // again.
  EXPECT_EQ(calls.load(), 1);
}

TEST_F(DdsEntityTest, WriteWithAWaitWritesWithOrWithoutAMatchedReader) {
  Received received;
  SetHandler([&](const void* message) { received.Add(message); }, 0);
  uint16_t keys = 0;
  // Three wait values, one per key. Each write returns true with the reader matched, and Take
  // delivers it on this thread, so the keys arrive as 1, 2, 3.
  for (int64_t wait : {10000, 25000, 2000001}) {
    SCOPED_TRACE(wait);
    EXPECT_TRUE(writer->Write(MakeMessage(++keys), wait));
    Take();
  }
  EXPECT_EQ(received.Keys(), (std::vector<uint16_t>{1, 2, 3}));

  reader.reset();
  EXPECT_TRUE(writer->Write(MakeMessage(2), 10000));  // no reader: one poll, then written
}

// The writer of this process's publisher, found through libddsc.
dds_entity_t OnlyChild(dds_entity_t parent) {
  dds_entity_t children[2];
  return dds_get_children(parent, children, 2) == 1 ? children[0] : 0;
}

TEST_F(DdsEntityTest, RejectedWriteGivesFalseAndIsLogged) {
  const dds_entity_t native = OnlyChild(model->GetPublisher()->GetNative()->get_ddsc_entity());
  ASSERT_GT(native, 0);
  ASSERT_EQ(dds_delete(native), DDS_RETCODE_OK);  // the library now refuses every write

  testing::internal::CaptureStderr();
  // With its native writer deleted, Write reports failure by returning false. It leaves exactly
  // one ERROR line naming the caught dds::core class and its message.
  EXPECT_FALSE(writer->Write(MakeMessage(1), 0));
  const std::string log = testing::internal::GetCapturedStderr();
  if (GetLogger("/davazad/dds/dds_entity_wrapper") == nullptr) {
    GTEST_SKIP() << "logging was configured earlier in this process";
  }
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("] [ERROR] ["), std::string::npos) << log;
  EXPECT_NE(log.find("] Catch dds::core exception. Class:::dds::core::"), std::string::npos) << log;
  EXPECT_NE(log.find(", Message:"), std::string::npos) << log;
}

// A typed entity that the library refuses surfaces as DdsException thrown from the entity's own
// constructor, after one ERROR record with the same text.
TEST_F(DdsEntityTest, RefusedTypedEntityIsTranslatedWithItsConstructorAsThrowSite) {
  // Each expected function string is the compiler's full signature of the constructor, with MSG
  // and the type aliases spelled out after this shared prefix.
  const std::string with = "[with MSG = davazad_go::msg::dds_::WirelessController_; ";
  struct Case {
    const char* entity;
    std::function<void()> create;
    std::string function;
  };
  const Case cases[] = {
      {"topic", [&] { DdsTopic<Message>(model->GetParticipant(), "", model->GetTopicQos()); },
       "davazad::common::DdsTopic<MSG>::DdsTopic(const davazad::common::DdsParticipantPtr&, "
       "const std::string&, const davazad::common::DdsTopicQos&) " +
           with +
           "davazad::common::DdsParticipantPtr = std::shared_ptr<davazad::common::DdsParticipant>; "
           "std::string = std::__cxx11::basic_string<char>]"},
      {"writer",
       [&] {
         // Deleting the publisher's native entity makes the library refuse the writer created
         // next; the topic case uses an empty name instead.
         dds_delete(model->GetPublisher()->GetNative()->get_ddsc_entity());
         DdsWriter<Message>(model->GetPublisher(), topic, model->GetWriterQos());
       },
       "davazad::common::DdsWriter<MSG>::DdsWriter(davazad::common::DdsPublisherPtr, "
       "davazad::common::DdsTopicPtr<MSG>&, const davazad::common::DdsWriterQos&) " +
           with +
           "davazad::common::DdsPublisherPtr = std::shared_ptr<davazad::common::DdsPublisher>; "
           "davazad::common::DdsTopicPtr<MSG> = "
           "std::shared_ptr<davazad::common::DdsTopic<davazad_go::msg::dds_::WirelessController_> "
           ">]"},
      {"reader",
       [&] {
         // The same for the reader, through the subscriber.
         dds_delete(model->GetSubscriber()->GetNative()->get_ddsc_entity());
         DdsReader<Message>(model->GetSubscriber(), topic, model->GetReaderQos());
       },
       "davazad::common::DdsReader<MSG>::DdsReader(const davazad::common::DdsSubscriberPtr&, "
       "davazad::common::DdsTopicPtr<MSG>&, const davazad::common::DdsReaderQos&) " +
           with +
           "davazad::common::DdsSubscriberPtr = std::shared_ptr<davazad::common::DdsSubscriber>; "
           "davazad::common::DdsTopicPtr<MSG> = "
           "std::shared_ptr<davazad::common::DdsTopic<davazad_go::msg::dds_::WirelessController_> "
           ">]"},
  };
  // Read once: whether SetUp's logging configuration took effect decides whether the log text is
  // checked.
  const bool logging = GetLogger("/davazad/dds/dds_entity_wrapper") != nullptr;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entity);
    // Capture starts for each case. It ends in the catch or, when nothing is thrown, after the
    // try.
    testing::internal::CaptureStderr();
    try {
      c.create();
      ADD_FAILURE() << "nothing thrown";
    } catch (const DdsException& e) {
      const std::string log = testing::internal::GetCapturedStderr();
      // The message names InvalidArgumentError and carries the library's create text for that
      // entity kind.
      EXPECT_EQ(e.GetCode(), 2001);
      // Three colons in a row: the label's and the class name's leading "::".
      EXPECT_EQ(e.GetMessage(), std::string("Catch dds::core exception. Class:::dds::core::"
                                            "InvalidArgumentError, Message:create ") +
                                    c.entity + ": Bad Parameter");
      EXPECT_EQ(e.GetFunction(), c.function);
      EXPECT_NE(e.GetFile().find("include/davazad/common/dds/dds_"), std::string::npos)
          << e.GetFile();
      if (logging) {
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find("] [ERROR] ["), std::string::npos) << log;
        // The one ERROR line ends with the same text the exception carries.
        EXPECT_NE(log.find("] " + e.GetMessage() + "\n"), std::string::npos) << log;
      }
      // Skips the second GetCapturedStderr, since the catch already ended the capture.
      continue;
    }
    // Ends the capture when nothing was thrown, so the next case can start its own.
    testing::internal::GetCapturedStderr();
  }
}

}  // namespace
