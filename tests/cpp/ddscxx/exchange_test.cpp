// A writer and a reader of each topic type in one process exchange random values, with the
// writer set to each data representation.

#include <gtest/gtest.h>

#include <dds/ddsi/ddsi_serdata.h>

#include "ddscxx_test_support.hpp"

using namespace ddscxx_test;

namespace {

// The encapsulation identifier of what a raw reader on the topic receives.
unsigned char received_encoding(dds_entity_t raw_reader) {
  // Waits for one serialized sample from the raw reader, copies its first four header bytes and
  // returns byte 1, which the test compares per representation; 0xff if nothing arrives within the
  // wait.
  ddsi_serdata* sd = nullptr;
  dds_sample_info_t info;
  if (!test_support::WaitUntil(
          [&] { return dds_takecdr(raw_reader, &sd, 1, &info, DDS_ANY_STATE) == 1; }))
    return 0xff;
  unsigned char header[4];
  ddsi_serdata_to_ser(sd, 0, 4, header);
  // The reference handed out by dds_takecdr is released once the header bytes are copied.
  ddsi_serdata_unref(sd);
  return header[1];
}

template <typename T>
class Exchange : public ::testing::Test {};

using TopicTypes = ::testing::Types<go::LowCmd_, go::LowState_, go::WirelessController_,
                                    go::SportModeState_, hg::LowCmd_, hg::LowState_>;
TYPED_TEST_SUITE(Exchange, TopicTypes);

TYPED_TEST(Exchange, RandomValuesArriveIntactInBothRepresentations) {
  using T = TypeParam;
  auto dp = lo_participant();
  dds::topic::Topic<T> topic(dp, std::string("ddscxx/") + type_name<T>::value);
  dds::pub::Publisher pub(dp);
  dds::sub::Subscriber sub(dp);
  // Seeded from the type's short name, so each type gets its own sample sequence, the same on
  // every run of one build.
  std::mt19937 rng(std::hash<std::string>()(type_name<T>::value));

  for (int version : {1, 2}) {
    SCOPED_TRACE("XCDR" + std::to_string(version));
    // A new collector and reader for each representation, so one round's samples are not counted
    // in the other.
    Collector<T> collector;
    dds::sub::DataReader<T> reader(sub, topic, reader_qos());
    attach(reader, &collector);
    // A plain C reader on the same topic, reliable and keeping all, used only to see how the
    // writer encoded its samples; its QoS object is freed once the reader exists.
    dds_qos_t* raw_qos = dds_create_qos();
    dds_qset_reliability(raw_qos, DDS_RELIABILITY_RELIABLE, DDS_SECS(1));
    dds_qset_history(raw_qos, DDS_HISTORY_KEEP_ALL, 0);
    const dds_entity_t raw =
        dds_create_reader(sub->get_ddsc_entity(), topic->get_ddsc_entity(), raw_qos, nullptr);
    dds_delete_qos(raw_qos);
    ASSERT_GT(raw, 0);

    dds::pub::DataWriter<T> writer(pub, topic, writer_qos(version));
    // Two matches, the typed reader and the raw one, before any write, so neither misses a sample.
    ASSERT_TRUE(wait_matched(writer, 2));
    std::vector<T> sent;
    for (int i = 0; i < 5; i++) {
      sent.push_back(random_sample<T>(rng));
      writer.write(sent.back());
    }
    // The samples in arrival order, compared byte for byte with what was sent.
    const std::vector<T> got = collector.wait_for(sent.size());
    ASSERT_EQ(got.size(), sent.size());
    for (size_t i = 0; i < sent.size(); i++)
      EXPECT_TRUE(same_image(got[i], sent[i])) << "sample " << i;
    EXPECT_EQ(received_encoding(raw), version == 2 ? 0x07 : 0x01);
    dds_delete(raw);
  }
}

}  // namespace
