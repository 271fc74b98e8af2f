#pragma once
// Shared pieces of the binding's tests: the six topic types, random samples, and a reader
// listener that collects what arrives.

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "dds/dds.hpp"
#include "idl/go2/davazad_go.hpp"
#include "idl/hg/davazad_hg.hpp"
#include "test_support/fill_random.hpp"
#include "test_support/wait_until.hpp"

namespace ddscxx_test {

namespace go = davazad_go::msg::dds_;
namespace hg = davazad_hg::msg::dds_;
namespace cdr = org::eclipse::cyclonedds::core::cdr;

// Keeps all traffic on the loopback interface.
inline std::string lo_config() {
  return "<CycloneDDS><Domain><General><Interfaces><NetworkInterface "
         "name=\"lo\"/></Interfaces></General>"
         "</Domain></CycloneDDS>";
}

inline dds::domain::DomainParticipant lo_participant() {
  return dds::domain::DomainParticipant(
      0, dds::domain::DomainParticipant::default_participant_qos(), nullptr,
      dds::core::status::StatusMask::none(), lo_config());
}

// T with its padding bytes cleared, which no encoding carries: a round trip through the encoding.
template <typename T>
T canonical(const T& v) {
  std::vector<unsigned char> buf(cdr::serialized_size<T>(cdr::encoding_version::xcdr_v2));
  T out;
  if (!cdr::serialize(v, buf.data(), buf.size(), cdr::encoding_version::xcdr_v2) ||
      !cdr::deserialize(out, buf.data(), buf.size()))
    throw std::runtime_error("sample does not round-trip");
  return out;
}

// A random value of T, the same for the same state of `rng` in every process.
template <typename T>
T random_sample(std::mt19937& rng) {
  T v;
  test_support::fill_random(v, rng);
  return v;
}

template <typename T>
bool same_image(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <typename T>
class Collector : public dds::sub::NoOpDataReaderListener<T> {
public:
  void on_data_available(dds::sub::DataReader<T>& reader) override {
    auto samples = reader.take();
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& s : samples)
      if (s.info().valid()) got_.push_back(s.data());
    cv_.notify_all();
  }

  // What has arrived once `n` samples are in, or when the tests' wait limit has passed.
  std::vector<T> wait_for(size_t n) {
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait_for(lock, test_support::kWaitLimit, [&] { return got_.size() >= n; });
    return got_;
  }

private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<T> got_;
};

template <typename T>
void attach(dds::sub::DataReader<T>& reader, dds::sub::DataReaderListener<T>* listener) {
  reader->lock();
  reader->listener_set(listener, dds::core::status::StatusMask::data_available());
  reader->unlock();
}

// Reliable and keeping everything, so that a test sees every sample it wrote.
inline dds::pub::qos::DataWriterQos writer_qos(int xcdr_version) {
  using namespace dds::core::policy;
  dds::pub::qos::DataWriterQos q;
  q.policy(Reliability(ReliabilityKind::RELIABLE)).policy(History(HistoryKind::KEEP_ALL));
  q.policy(DataRepresentation(
      {xcdr_version == 2 ? DataRepresentationId::XCDR2 : DataRepresentationId::XCDR1}));
  return q;
}

inline dds::sub::qos::DataReaderQos reader_qos() {
  using namespace dds::core::policy;
  dds::sub::qos::DataReaderQos q;
  q.policy(Reliability(ReliabilityKind::RELIABLE)).policy(History(HistoryKind::KEEP_ALL));
  return q;
}

template <typename T>
bool wait_matched(dds::pub::DataWriter<T>& writer, int32_t readers = 1) {
  return test_support::WaitUntil(
      [&] { return writer.publication_matched_status().current_count() >= readers; });
}

// The six topic types under short names, for tables and peer processes.
template <typename T>
struct type_name;
#define DDSCXX_TEST_TYPE(T, text)              \
  template <>                                  \
  struct type_name<T> {                        \
    static constexpr const char* value = text; \
  };
DDSCXX_TEST_TYPE(go::LowCmd_, "go2_lowcmd")
DDSCXX_TEST_TYPE(go::LowState_, "go2_lowstate")
DDSCXX_TEST_TYPE(go::WirelessController_, "wirelesscontroller")
DDSCXX_TEST_TYPE(go::SportModeState_, "sportmodestate")
DDSCXX_TEST_TYPE(hg::LowCmd_, "hg_lowcmd")
DDSCXX_TEST_TYPE(hg::LowState_, "hg_lowstate")
#undef DDSCXX_TEST_TYPE

// Calls f.template operator()<T>() for the type named `name`; false for an unknown name.
template <typename F>
bool with_type(const std::string& name, F&& f) {
  bool found = false;
  auto one = [&](auto tag) {
    using T = typename decltype(tag)::type;
    if (!found && name == type_name<T>::value) {
      found = true;
      f(tag);
    }
  };
  one(std::common_type<go::LowCmd_>());
  one(std::common_type<go::LowState_>());
  one(std::common_type<go::WirelessController_>());
  one(std::common_type<go::SportModeState_>());
  one(std::common_type<hg::LowCmd_>());
  one(std::common_type<hg::LowState_>());
  return found;
}

}  // namespace ddscxx_test
