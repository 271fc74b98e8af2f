#pragma once
// The typed DDS writer: the one road by which this library publishes a sample.

#include <cstdint>
#include <memory>

#include <dds/pub/DataWriter.hpp>

#include "davazad/common/dds/dds_entity.hpp"
#include "davazad/common/dds/dds_error.hpp"
#include "davazad/common/dds/dds_qos.hpp"
#include "davazad/common/dds/dds_topic.hpp"
#include "davazad/common/utility/time_helper.hpp"

namespace davazad::common {

// Waits for a first matched reader: for waits of 10000 us or more, asks hasReader() every
// 10 ms (through sleep(10000)) for at most min(waitMicrosec / 2, 1 s); a negative answer is
// always followed by one sleep, and the first positive one ends the wait.
template <typename HasReader, typename Sleep>
void WaitForFirstReader(int64_t waitMicrosec, HasReader&& hasReader, Sleep&& sleep) {
  constexpr int64_t kPollMicrosec = 10000;
  if (waitMicrosec < kPollMicrosec) {
    return;
  }
  int64_t budget = waitMicrosec > 2000001 ? 1000000 : waitMicrosec >> 1;
  do {
    if (hasReader()) {
      return;
    }
    budget -= kPollMicrosec;
    sleep(static_cast<uint64_t>(kPollMicrosec));
  } while (budget > 0);
}

template <typename MSG>
class DdsWriter : public DdsLogger {
public:
  // The publisher's default writer QoS overlaid with the policies set in qos.
  // Throws DdsException.
  DdsWriter(DdsPublisherPtr publisher, DdsTopicPtr<MSG>& topic, const DdsWriterQos& qos)
      : mNative(dds::core::null) {
    TranslateDdsError(mLogger, DAVAZAD_DDS_THROW_SITE, [&] {
      dds::pub::qos::DataWriterQos nativeQos = publisher->GetNative().default_datawriter_qos();
      qos.CopyToNativeQos(nativeQos);
      mNative = dds::pub::DataWriter<MSG>(publisher->GetNative(), topic->GetNative(), nativeQos,
                                          nullptr, dds::core::status::StatusMask(0));
    });
  }

  ~DdsWriter() override { mNative = dds::core::null; }

  DdsWriter(const DdsWriter&) = delete;
  DdsWriter& operator=(const DdsWriter&) = delete;

  // Writes one sample, first waiting for a reader when waitMicrosec asks for it (the sample
  // is written whether one came or not). A failed write is logged and gives false; it never
  // throws. What the status read of the wait throws reaches the caller.
  bool Write(const MSG& msg, int64_t waitMicrosec) {
    WaitForFirstReader(
        waitMicrosec, [this] { return mNative.publication_matched_status().current_count() != 0; },
        [](uint64_t microsec) { MicroSleep(microsec); });
    return CatchDdsError(
        [&] {
          mNative.write(msg);
          return true;
        },
        [this](const char* className, const char* what) {
          if (mLogger != nullptr) {
            mLogger->Log(LOG_ERROR, DdsErrorText(className, what));
          }
          return false;
        });
  }

private:
  dds::pub::DataWriter<MSG> mNative;
};

}  // namespace davazad::common
