#pragma once
// Receives one message type on one topic and hands each valid sample to a handler.

#include <cstdint>
#include <memory>
#include <string>

#include "davazad/common/dds/dds_reader_callback.hpp"
#include "davazad/common/dds/dds_topic_channel.hpp"
#include "davazad/common/exception.hpp"
#include "davazad/robot/channel/channel_factory.hpp"

namespace davazad::robot {

template <typename MSG>
class ChannelSubscriber {
public:
  explicit ChannelSubscriber(const std::string& channelName) : mChannelName(channelName) {}

  ChannelSubscriber(const ChannelSubscriber&) = delete;
  ChannelSubscriber& operator=(const ChannelSubscriber&) = delete;

  // Stores handler and queue length, then builds the channel as InitChannel() does.
  void InitChannel(const common::DdsMessageHandler& handler, int64_t queueLen) {
    mHandler = handler;
    mQueueLen = queueLen;
    InitChannel();
  }

  // Builds the receive channel; the handler may run before this returns: on the channel's
  // "rlsnr" thread when the queue length is positive, else on the DDS library's thread.
  // A previous channel is dropped (its handler thread stopped) after the new one is in
  // place. Throws CommonException for an empty handler, creating nothing, and DdsException
  // when an entity cannot be created; either way the previous channel stays.
  void InitChannel() {
    if (!mHandler) {
      DAVAZAD_THROW(common::CommonException, "subscribe handler is invalid");
    }
    mChannel =
        ChannelFactory::Instance()->CreateRecvChannel<MSG>(mChannelName, mHandler, mQueueLen);
  }

private:
  std::string mChannelName;
  int64_t mQueueLen = 0;
  common::DdsMessageHandler mHandler;
  common::DdsTopicChannelPtr<MSG> mChannel;
};

}  // namespace davazad::robot
