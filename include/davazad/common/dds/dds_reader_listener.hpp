#pragma once
// The listener through which the DDS library announces a reader's new samples. It hands
// every valid sample to the subscriber's callback: directly on the library's thread, or,
// once a queue is set, through a bounded queue drained by its own "rlsnr" thread.

#include <atomic>
#include <cstdint>
#include <memory>

#include <dds/sub/DataReader.hpp>
#include <dds/sub/DataReaderListener.hpp>
#include <org/eclipse/cyclonedds/topic/TopicTraits.hpp>

#include "davazad/common/dds/dds_block_queue.hpp"
#include "davazad/common/dds/dds_entity.hpp"
#include "davazad/common/dds/dds_reader_callback.hpp"
#include "davazad/common/thread/thread.hpp"
#include "davazad/common/utility/time_helper.hpp"

namespace davazad::common {

template <typename MSG>
class DdsReaderListener : public dds::sub::NoOpDataReaderListener<MSG>, private DdsLogger {
public:
  DdsReaderListener() = default;

  // Stops the handler thread and waits for it; samples still queued are dropped. In a process
  // forked from the one that started the thread, the thread is not there and the queue is left
  // untouched: its condition may still count the parent's thread as a waiter, so signalling or
  // destroying it could block for good (the thread's own reference keeps the queue).
  ~DdsReaderListener() override {
    if (mQueueEnabled && !(mThread && mThread->StartedInAnotherProcess())) {
      mQueue->Stop(mStop);
      if (mThread) {
        mThread->Wait(0);
      }
    }
  }

  DdsReaderListener(const DdsReaderListener&) = delete;
  DdsReaderListener& operator=(const DdsReaderListener&) = delete;

  // Callback, mask and queue are set before the listener is attached and stay unchanged
  // afterwards: the library's thread and the handler thread read them without a lock.
  void SetCallback(const std::shared_ptr<DdsReaderCallback>& callback) { mCallback = callback; }
  void SetStatusMask(const dds::core::status::StatusMask& mask) { mMask = mask; }
  const dds::core::status::StatusMask& GetStatusMask() const { return mMask; }

  // Turns on queued delivery with a queue of len entries and starts the handler thread;
  // nothing for len <= 0. Call at most once.
  void SetQueue(int32_t len) {
    if (len <= 0) {
      return;
    }
    mQueue = std::make_shared<BlockQueue<std::shared_ptr<MSG>>>(static_cast<uint64_t>(len));
    mQueueEnabled = true;
    // Kept only once started: a thread that never ran must not be waited for.
    auto thread = std::make_shared<Thread>("rlsnr", -1);
    thread->Run([this] { return DrainDataQueue(); });
    mThread = std::move(thread);
  }

  // Monotonic nanoseconds at which the last valid sample was taken; 0 before the first.
  int64_t GetLastSampleTime() const { return mLastSampleTime.load(); }

  void on_data_available(dds::sub::DataReader<MSG>& reader) override {
    dds::sub::LoanedSamples<MSG> samples = reader.take();
    for (const auto& sample : samples) {
      if (!sample.info().valid()) {
        continue;
      }
      const MSG& data = sample.data();
      mLastSampleTime.store(static_cast<int64_t>(GetCurrentMonotonicTimeNanosecond()));
      if (!mQueueEnabled) {
        if (mCallback) {
          mCallback->OnDataAvailable(&data);
        }
        continue;
      }
      // Copied before the queue's lock is taken; the record is written after it is released.
      if (mQueue->Put(std::make_shared<MSG>(data)) && mLogger != nullptr) {
        mLogger->Log(LOG_WARNING, "earliest mesage was evicted. type:",
                     org::eclipse::cyclonedds::topic::TopicTraits<MSG>::getTypeName());
      }
    }
  }

private:
  // Body of the "rlsnr" thread: waits for a handler, then delivers queued samples until
  // stopped. A handler's exception ends the thread and is kept in its future.
  int DrainDataQueue() {
    // Held while this thread may wait on the queue: after a fork() it is never released in
    // the child, so the child never destroys a queue the parent's thread waited on.
    const std::shared_ptr<BlockQueue<std::shared_ptr<MSG>>> queue = mQueue;
    while (!mStop.load() && !(mCallback && mCallback->HasMessageHandler())) {
      MicroSleep(10000);
    }
    std::shared_ptr<MSG> message;
    while (queue->Get(message, mStop)) {
      if (message) {
        mCallback->OnDataAvailable(message.get());
      }
      message.reset();
    }
    return 0;
  }

  bool mQueueEnabled = false;
  std::atomic<bool> mStop{false};
  dds::core::status::StatusMask mMask;
  std::atomic<int64_t> mLastSampleTime{0};
  std::shared_ptr<DdsReaderCallback> mCallback;
  std::shared_ptr<BlockQueue<std::shared_ptr<MSG>>> mQueue;
  std::shared_ptr<Thread> mThread;
};

}  // namespace davazad::common
