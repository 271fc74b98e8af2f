#pragma once
// The process-wide entry to DDS: its first successful Init joins a domain on a network
// interface, and every channel of the process is created on that one participant. A process
// forked after that Init inherits the participant but not the DDS library's threads: there
// Init and every channel creation throw DdsException, and the inherited entities are
// abandoned, never deleted.

#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <type_traits>
#include <string>

#include "davazad/common/dds/dds_factory_model.hpp"
#include "davazad/common/dds/dds_reader_callback.hpp"
#include "davazad/common/dds/dds_topic_channel.hpp"
#include "davazad/common/utility/mutex.hpp"
#include "davazad/common/utility/time_helper.hpp"

namespace davazad::robot {

// The Cyclone DDS configuration that selects one network interface; empty for an empty
// name (the library's own configuration). The name is XML-escaped, so it can only ever
// name an interface.
std::string MakeNetworkInterfaceConfig(const std::string& networkInterface);

// The refusal of DDS use in a process forked from one that already uses DDS: DdsException whose
// message names the way out (the "spawn" or "forkserver" start method, or interfaces made only
// after forking).
[[noreturn]] void ThrowForkedChildError();

// How long CreateSendChannel waits after creating a writer (100 ms).
constexpr uint64_t kWriterMatchPauseMicrosec = 100000;

class ChannelFactory {
public:
  static ChannelFactory* Instance();

  ~ChannelFactory();
  ChannelFactory(const ChannelFactory&) = delete;
  ChannelFactory& operator=(const ChannelFactory&) = delete;

  // Only the first successful call has an effect; later ones change nothing, whatever their
  // arguments. A failure (DdsException) leaves the factory uninitialised for a retry.
  void Init(int32_t domainId, const std::string& networkInterface);
  void Release();

  // A topic with a writer. Pauses the caller kWriterMatchPauseMicrosec after the writer exists,
  // so that discovery can match it before its first sample. Throws DdsException.
  template <typename MSG>
  common::DdsTopicChannelPtr<MSG> CreateSendChannel(const std::string& name) {
    std::shared_ptr<common::DdsFactoryModel> model = GetInitedModel();
    common::DdsTopicChannelPtr<MSG> channel(new common::DdsTopicChannel<MSG>());
    channel->SetTopic(std::make_shared<common::DdsTopic<MSG>>(model->GetParticipant(), name,
                                                              model->GetTopicQos()));
    channel->SetWriter(std::make_shared<common::DdsWriter<MSG>>(
        model->GetPublisher(), channel->GetTopic(), model->GetWriterQos()));
    common::MicroSleep(kWriterMatchPauseMicrosec);
    return channel;
  }

  // A topic with a reader whose listener calls handler for every valid sample: on a
  // "rlsnr" thread through a queue of queueLen entries, or on the DDS library's thread when
  // queueLen <= 0. Samples may reach the handler before this returns. Throws DdsException.
  template <typename MSG>
  common::DdsTopicChannelPtr<MSG> CreateRecvChannel(const std::string& name,
                                                    common::DdsMessageHandler handler,
                                                    int64_t queueLen) {
    std::shared_ptr<common::DdsFactoryModel> model = GetInitedModel();
    common::DdsTopicChannelPtr<MSG> channel(new common::DdsTopicChannel<MSG>());
    channel->SetTopic(std::make_shared<common::DdsTopic<MSG>>(model->GetParticipant(), name,
                                                              model->GetTopicQos()));
    common::DdsReaderCallback callback(handler);
    channel->SetReader(std::make_shared<common::DdsReader<MSG>>(
        model->GetSubscriber(), channel->GetTopic(), model->GetReaderQos()));
    common::DdsReader<MSG>& reader = *channel->GetReader();
    common::DdsReaderListener<MSG>& listener = reader.GetListener();
    if (callback.HasMessageHandler()) {
      dds::core::status::StatusMask mask = listener.GetStatusMask();
      mask |= dds::core::status::StatusMask(kDataAvailableStatus);
      listener.SetStatusMask(mask);
    }
    listener.SetCallback(std::make_shared<common::DdsReaderCallback>(callback));
    // A longer queue than an int32 counts is as good as unbounded, and any negative length
    // means "no queue": clamped, a length never wraps into the other meaning.
    listener.SetQueue(static_cast<int32_t>(std::clamp<int64_t>(
        queueLen, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
    {
      // From here on the DDS library may call the listener, and through it the handler.
      auto& native = *reader.GetNative().delegate();
      std::lock_guard<std::remove_reference_t<decltype(native)>> lock(native);
      native.listener_set(&listener, listener.GetStatusMask());
    }
    return channel;
  }

private:
  static constexpr uint64_t kDataAvailableStatus = 1024;

  ChannelFactory();

  // The model, once Init has succeeded; throws DdsException before that or after Release.
  std::shared_ptr<common::DdsFactoryModel> GetInitedModel();
  // With the lock held: throws DdsException in a process forked after Init.
  void RefuseInheritedModel() const;

  bool mInited = false;
  pid_t mInitPid = 0;
  std::shared_ptr<common::DdsFactoryModel> mModel;
  common::Mutex mMutex;
};

}  // namespace davazad::robot
