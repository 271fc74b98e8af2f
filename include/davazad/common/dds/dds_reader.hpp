#pragma once
// The typed DDS reader with its listener. The listener is attached by the subscriber set-up
// once its callback and queue are in place.

#include <memory>

#include <dds/sub/DataReader.hpp>

#include "davazad/common/dds/dds_entity.hpp"
#include "davazad/common/dds/dds_error.hpp"
#include "davazad/common/dds/dds_qos.hpp"
#include "davazad/common/dds/dds_reader_listener.hpp"
#include "davazad/common/dds/dds_topic.hpp"

namespace davazad::common {

template <typename MSG>
class DdsReader : public DdsLogger {
public:
  // The subscriber's default reader QoS overlaid with the policies set in qos; no listener
  // attached. Throws DdsException.
  DdsReader(const DdsSubscriberPtr& subscriber, DdsTopicPtr<MSG>& topic, const DdsReaderQos& qos)
      : mNative(dds::core::null) {
    TranslateDdsError(mLogger, DAVAZAD_DDS_THROW_SITE, [&] {
      dds::sub::qos::DataReaderQos nativeQos = subscriber->GetNative().default_datareader_qos();
      qos.CopyToNativeQos(nativeQos);
      mNative = dds::sub::DataReader<MSG>(subscriber->GetNative(), topic->GetNative(), nativeQos,
                                          nullptr, dds::core::status::StatusMask::none());
    });
  }

  // The DDS reader goes first, so the library makes no further call into the listener;
  // then the listener stops its handler thread and waits for it.
  ~DdsReader() override { mNative = dds::core::null; }

  DdsReader(const DdsReader&) = delete;
  DdsReader& operator=(const DdsReader&) = delete;

  dds::sub::DataReader<MSG>& GetNative() { return mNative; }
  DdsReaderListener<MSG>& GetListener() { return mListener; }

private:
  dds::sub::DataReader<MSG> mNative;
  DdsReaderListener<MSG> mListener;
};

}  // namespace davazad::common
