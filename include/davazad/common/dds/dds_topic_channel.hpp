#pragma once
// A typed topic with either a writer (a send channel) or a reader (a receive channel).

#include <cstdint>
#include <memory>

#include "davazad/common/dds/dds_reader.hpp"
#include "davazad/common/dds/dds_topic.hpp"
#include "davazad/common/dds/dds_writer.hpp"

namespace davazad::common {

class DdsTopicChannelAbstract {
public:
  virtual bool Write(const void* message, int64_t waitMicrosec) = 0;
  virtual int64_t GetLastSampleTime() = 0;

protected:
  // Channels are owned, and destroyed, through their concrete type.
  ~DdsTopicChannelAbstract() = default;
};

template <typename MSG>
class DdsTopicChannel : public DdsTopicChannelAbstract {
public:
  DdsTopicChannel() = default;
  DdsTopicChannel(const DdsTopicChannel&) = delete;
  DdsTopicChannel& operator=(const DdsTopicChannel&) = delete;

  // message points to one MSG. False on a channel without a writer.
  bool Write(const void* message, int64_t waitMicrosec) override {
    if (!mWriter) {
      return false;
    }
    return mWriter->Write(*static_cast<const MSG*>(message), waitMicrosec);
  }

  // Of the reader's listener; 0 without a reader.
  int64_t GetLastSampleTime() override {
    return mReader ? mReader->GetListener().GetLastSampleTime() : 0;
  }

  void SetTopic(const DdsTopicPtr<MSG>& topic) { mTopic = topic; }
  void SetWriter(const std::shared_ptr<DdsWriter<MSG>>& writer) { mWriter = writer; }
  void SetReader(const std::shared_ptr<DdsReader<MSG>>& reader) { mReader = reader; }

  DdsTopicPtr<MSG>& GetTopic() { return mTopic; }
  const std::shared_ptr<DdsReader<MSG>>& GetReader() const { return mReader; }

private:
  // Released in reverse: reader (stopping its handler thread), writer, topic.
  DdsTopicPtr<MSG> mTopic;
  std::shared_ptr<DdsWriter<MSG>> mWriter;
  std::shared_ptr<DdsReader<MSG>> mReader;
};

template <typename MSG>
using DdsTopicChannelPtr = std::shared_ptr<DdsTopicChannel<MSG>>;

}  // namespace davazad::common
