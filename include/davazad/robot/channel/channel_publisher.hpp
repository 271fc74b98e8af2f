#pragma once
// Publishes one message type on one topic through the process's channel factory.

#include <cstdint>
#include <memory>
#include <string>

#include "davazad/common/dds/dds_topic_channel.hpp"
#include "davazad/robot/channel/channel_factory.hpp"

namespace davazad::robot {

template <typename MSG>
class ChannelPublisher {
public:
  explicit ChannelPublisher(const std::string& channelName) : mChannelName(channelName) {}

  ChannelPublisher(const ChannelPublisher&) = delete;
  ChannelPublisher& operator=(const ChannelPublisher&) = delete;

  // Builds the send channel (taking 100 ms); a previous channel is dropped after the new
  // one is in place. Throws DdsException and then keeps the previous channel.
  // Must not overlap Write.
  void InitChannel() {
    mChannel = ChannelFactory::Instance()->CreateSendChannel<MSG>(mChannelName);
  }

  // False, publishing nothing, before InitChannel; otherwise what the writer reports.
  bool Write(const MSG& msg, int64_t waitMicrosec) {
    return mChannel ? mChannel->Write(&msg, waitMicrosec) : false;
  }

private:
  std::string mChannelName;
  common::DdsTopicChannelPtr<MSG> mChannel;
};

}  // namespace davazad::robot
