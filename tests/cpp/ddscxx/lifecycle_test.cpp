// Entity lifetimes: releasing a reader's last reference ends its listener calls (a running one
// finishes first), inherited entities in a forked child, QoS reaches the library, and what the
// library reports besides data.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <memory>

#include "ddscxx_test_support.hpp"
#include "test_support/child_process.hpp"

using namespace ddscxx_test;
using namespace dds::core::policy;
using Msg = go::WirelessController_;

namespace {
std::atomic<int> refused_deletes{0};
}

// Counts deletions that the library refuses: a handle deleted after what it named went.
extern "C" dds_return_t dds_delete(dds_entity_t entity) {
  using Delete = dds_return_t (*)(dds_entity_t);
  static const auto real = reinterpret_cast<Delete>(dlsym(RTLD_NEXT, "dds_delete"));
  const dds_return_t rc = real(entity);
  if (rc < 0) refused_deletes++;
  return rc;
}

namespace {

struct Fixture {
  dds::domain::DomainParticipant dp = lo_participant();
  dds::topic::Topic<Msg> topic{dp, "ddscxx/lifecycle"};
  dds::pub::Publisher pub{dp};
  dds::sub::Subscriber sub{dp};
};

// Records its calls and whether one ran after the reader was released.
class Watcher : public dds::sub::NoOpDataReaderListener<Msg> {
public:
  void on_data_available(dds::sub::DataReader<Msg>& reader) override {
    if (released.load()) late_calls++;
    inside.store(true);
    reader.take();
    calls++;
    if (calls.load() == 1) {
      // Keep the first call running while the test releases the reader.
      while (!release_started.load()) std::this_thread::yield();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    finished_first.store(true);
  }
  std::atomic<bool> inside{false}, release_started{false}, finished_first{false}, released{false};
  std::atomic<int> calls{0}, late_calls{0};
};

TEST(ReaderRelease, NoListenerCallAfterTheLastReferenceGoes) {
  Fixture f;
  Watcher watcher;
  auto reader = std::make_unique<dds::sub::DataReader<Msg>>(f.sub, f.topic, reader_qos());
  attach(*reader, &watcher);
  dds::pub::DataWriter<Msg> writer(f.pub, f.topic, writer_qos(1));
  ASSERT_TRUE(wait_matched(writer));

  std::atomic<bool> stop{false};
  std::thread traffic([&] {
    while (!stop.load()) {
      writer.write(Msg());
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  test_support::WaitUntil([&] { return watcher.inside.load(); });
  ASSERT_TRUE(watcher.inside.load());

  watcher.release_started.store(true);
  *reader = dds::core::null;  // the last reference: the native reader goes here
  EXPECT_TRUE(watcher.finished_first.load())
      << "release returned while a listener call was running";
  watcher.released.store(true);
  const int calls_at_release = watcher.calls.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // traffic keeps flowing meanwhile
  stop.store(true);
  traffic.join();
  EXPECT_EQ(watcher.late_calls.load(), 0);
  EXPECT_EQ(watcher.calls.load(), calls_at_release);
}

TEST(ReaderRelease, AHandleInsideACallDoesNotKeepTheReader) {
  // A listener that keeps a copy of its handle beyond the call must not make the release wait
  // for it or keep the native reader alive: the copy does not own.
  Fixture f;
  struct Keeper : dds::sub::NoOpDataReaderListener<Msg> {
    void on_data_available(dds::sub::DataReader<Msg>& r) override {
      r.take();
      got.store(true);
    }
    std::atomic<bool> got{false};
  } keeper;
  dds::sub::DataReader<Msg> reader(f.sub, f.topic, reader_qos());
  attach(reader, &keeper);
  dds::pub::DataWriter<Msg> writer(f.pub, f.topic, writer_qos(2));
  ASSERT_TRUE(wait_matched(writer));
  writer.write(Msg());
  test_support::WaitUntil([&] { return keeper.got.load(); });
  ASSERT_TRUE(keeper.got.load());
  const dds_entity_t native = reader->get_ddsc_entity();
  reader = dds::core::null;
  EXPECT_EQ(dds_get_parent(native), DDS_RETCODE_BAD_PARAMETER);  // the handle is gone
}

TEST(Release, AnEntityGoesBeforeTheParentsAndTopicItKeeps) {
  // The topic and the parent handles dropped before the writer's or reader's: what they name
  // stays while it is in use, and goes with the last handle, leaving no library entity behind.
  // Each entity is deleted by its own handle before what it keeps goes, never after a parent's
  // deletion took it along: by then its handle value may name another entity.
  auto participant_children = [](const dds::domain::DomainParticipant& dp) {
    return dds_get_children(dp->get_ddsc_entity(), nullptr, 0);
  };
  for (const bool with_reader : {false, true}) {
    SCOPED_TRACE(with_reader ? "reader" : "writer");
    auto dp = lo_participant();
    {
      auto topic = std::make_unique<dds::topic::Topic<Msg>>(dp, "ddscxx/release");
      auto pub = std::make_unique<dds::pub::Publisher>(dp);
      auto sub = std::make_unique<dds::sub::Subscriber>(dp);
      dds::pub::DataWriter<Msg> writer(dds::core::null);
      dds::sub::DataReader<Msg> reader(dds::core::null);
      if (with_reader)
        reader = dds::sub::DataReader<Msg>(*sub, *topic, reader_qos());
      else
        writer = dds::pub::DataWriter<Msg>(*pub, *topic, writer_qos(1));
      topic.reset();
      pub.reset();
      sub.reset();
      EXPECT_EQ(participant_children(dp), 2);  // the topic and the writer's or reader's parent
      refused_deletes.store(0);
    }
    EXPECT_EQ(participant_children(dp), 0);
    EXPECT_EQ(refused_deletes.load(), 0);
  }
}

TEST(Samples, AnUnregisteredInstanceComesAsAnInvalidSample) {
  Fixture f;
  dds::sub::DataReader<Msg> reader(f.sub, f.topic, reader_qos());
  std::vector<std::pair<bool, uint16_t>> seen;
  auto take_until = [&](size_t n) {
    test_support::WaitUntil([&] {
      for (const auto& s : reader.take()) seen.emplace_back(s.info().valid(), s.data().keys);
      return seen.size() >= n;
    });
  };
  {
    dds::pub::DataWriter<Msg> writer(f.pub, f.topic, writer_qos(1));
    ASSERT_TRUE(wait_matched(writer));
    Msg m;
    m.keys = 0x1234;
    writer.write(m);
    take_until(1);
  }  // the writer's deletion unregisters the instance, whose sample was taken already
  take_until(2);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair(true, uint16_t(0x1234)));
  EXPECT_EQ(seen[1], std::make_pair(false, uint16_t(0)));
}

TEST(Samples, ATakeDoesNotOverwriteSamplesStillHeld) {
  // The reader reuses one buffer from take to take: a take while an earlier result is still
  // held must not write into that result, and the buffer serves again once it is given back.
  Fixture f;
  auto reader = std::make_unique<dds::sub::DataReader<Msg>>(f.sub, f.topic, reader_qos());
  dds::pub::DataWriter<Msg> writer(f.pub, f.topic, writer_qos(1));
  ASSERT_TRUE(wait_matched(writer));
  auto write_and_take = [&](uint16_t keys) {
    Msg m;
    m.keys = keys;
    writer.write(m);
    dds::sub::LoanedSamples<Msg> got;
    test_support::WaitUntil([&] {
      got = dds::sub::LoanedSamples<Msg>();  // an empty result gives its buffer back first
      got = reader->take();
      return got.length() != 0;
    });
    return got;
  };
  dds::sub::LoanedSamples<Msg> first = write_and_take(1);
  const dds::sub::LoanedSamples<Msg> second = write_and_take(2);
  ASSERT_EQ(first.length(), 1u);
  ASSERT_EQ(second.length(), 1u);
  EXPECT_EQ(first[0].data().keys, 1);
  EXPECT_EQ(second[0].data().keys, 2);
  first = dds::sub::LoanedSamples<Msg>();
  const dds::sub::LoanedSamples<Msg> third = write_and_take(3);
  reader.reset();  // the samples outlive their reader
  ASSERT_EQ(third.length(), 1u);
  EXPECT_EQ(third[0].data().keys, 3);
  EXPECT_EQ(second[0].data().keys, 2);
}

TEST(Listeners, AnExceptionEndsOnlyThatCall) {
  // It must not unwind into the library's thread, which would end the process; it is reported
  // and the next sample is delivered as usual.
  Fixture f;
  struct Thrower : dds::sub::NoOpDataReaderListener<Msg> {
    void on_data_available(dds::sub::DataReader<Msg>& r) override {
      size_t n;
      {
        std::lock_guard<std::mutex> lock(m);
        for (const auto& s : r.take())
          if (s.info().valid()) seen.push_back(s.data().keys);
        n = seen.size();
      }
      if (n == 1) throw dds::core::Error("Data is Null");
    }
    std::vector<uint16_t> wait_for(size_t n) {
      test_support::WaitUntil([&] {
        std::lock_guard<std::mutex> lock(m);
        return seen.size() >= n;
      });
      std::lock_guard<std::mutex> lock(m);
      return seen;
    }
    std::mutex m;
    std::vector<uint16_t> seen;
  } thrower;
  dds::sub::DataReader<Msg> reader(f.sub, f.topic, reader_qos());
  attach(reader, &thrower);
  dds::pub::DataWriter<Msg> writer(f.pub, f.topic, writer_qos(1));
  ASSERT_TRUE(wait_matched(writer));
  ::testing::internal::CaptureStderr();
  Msg m;
  m.keys = 1;
  writer.write(m);
  thrower.wait_for(1);
  m.keys = 2;
  writer.write(m);
  const std::vector<uint16_t> seen = thrower.wait_for(2);
  reader = dds::core::null;  // no call is running once this returns
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(seen, (std::vector<uint16_t>{1, 2}));
  EXPECT_NE(err.find("Data is Null"), std::string::npos) << err;
}

TEST(Topics, TwoOfTheSameNameAndTypeCoexist) {
  Fixture f;
  dds::topic::Topic<Msg> again(f.dp, "ddscxx/lifecycle");
  Collector<Msg> collector;
  dds::sub::DataReader<Msg> reader(f.sub, again, reader_qos());
  attach(reader, &collector);
  dds::pub::DataWriter<Msg> writer(f.pub, f.topic, writer_qos(1));
  ASSERT_TRUE(wait_matched(writer));
  Msg m;
  m.lx = 2.5f;
  writer.write(m);
  const auto got = collector.wait_for(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].lx, 2.5f);
}

TEST(Fork, AnInheritedWriterRefusesToWriteAndIsLeftToTheParent) {
  // A forked child's sample would go out under the parent's writer identity and sequence
  // numbers, and a peer would then take the parent's next samples for old ones.
  Fixture f;
  Collector<Msg> collector;
  dds::sub::DataReader<Msg> reader(f.sub, f.topic, reader_qos());
  attach(reader, &collector);
  auto writer = std::make_unique<dds::pub::DataWriter<Msg>>(f.pub, f.topic, writer_qos(1));
  ASSERT_TRUE(wait_matched(*writer));
  const pid_t pid = fork();
  if (pid == 0) {
    int code = 1;
    try {
      writer->write(Msg());
    } catch (const dds::core::PreconditionNotMetError&) {
      code = 0;
    }
    writer.reset();  // not deleted in the library: the entity is the parent's
    _exit(code);
  }
  EXPECT_EQ(test_support::WaitForChild(pid), 0);
  Msg m;
  m.lx = 1.5f;
  writer->write(m);
  const auto got = collector.wait_for(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].lx, 1.5f);
}

TEST(Qos, PoliciesReachTheLibraryAndUnsetOnesKeepItsDefaults) {
  Fixture f;
  dds::pub::qos::DataWriterQos q = f.pub.default_datawriter_qos();
  EXPECT_EQ(q.policy<Reliability>().kind(), ReliabilityKind::RELIABLE);  // a writer's default
  EXPECT_EQ(f.sub.default_datareader_qos().policy<Reliability>().kind(),
            ReliabilityKind::BEST_EFFORT);
  q.policy(Durability(DurabilityKind::TRANSIENT_LOCAL)).policy(History(HistoryKind::KEEP_LAST, 3));
  q.policy(History(HistoryKind::KEEP_LAST, 4));  // the last value set holds
  const dds::pub::qos::DataWriterQos copy = q;
  EXPECT_EQ(copy.policy<History>().depth(), 4);
  EXPECT_EQ(copy.policy<Durability>().kind(), DurabilityKind::TRANSIENT_LOCAL);
  // Assignment replaces every policy, and frees what the replaced ones held.
  dds::pub::qos::DataWriterQos assigned;
  assigned.policy(Partition({"a", "b"}))
      .policy(UserData({1, 2, 3}))
      .policy(History(HistoryKind::KEEP_ALL));
  assigned = copy;
  EXPECT_TRUE(assigned.policy<Partition>().name().empty());
  EXPECT_TRUE(assigned.policy<UserData>().value().empty());
  EXPECT_EQ(assigned.policy<History>().depth(), 4);

  dds::pub::DataWriter<Msg> writer(f.pub, f.topic, copy);
  dds_qos_t* actual = dds_create_qos();
  ASSERT_EQ(dds_get_qos(writer->get_ddsc_entity(), actual), DDS_RETCODE_OK);
  dds_durability_kind_t durability;
  dds_history_kind_t history;
  int32_t depth;
  dds_reliability_kind_t reliability;
  dds_duration_t blocking;
  ASSERT_TRUE(dds_qget_durability(actual, &durability));
  ASSERT_TRUE(dds_qget_history(actual, &history, &depth));
  ASSERT_TRUE(dds_qget_reliability(actual, &reliability, &blocking));
  dds_delete_qos(actual);
  EXPECT_EQ(durability, DDS_DURABILITY_TRANSIENT_LOCAL);
  EXPECT_EQ(history, DDS_HISTORY_KEEP_LAST);
  EXPECT_EQ(depth, 4);
  EXPECT_EQ(reliability, DDS_RELIABILITY_RELIABLE);  // left to the library
}

}  // namespace
