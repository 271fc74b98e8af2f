#pragma once
// The message handler of a subscriber, called with each received message.

#include <functional>

namespace davazad::common {

using DdsMessageHandler = std::function<void(const void*)>;

class DdsReaderCallback {
public:
  DdsReaderCallback() = default;
  explicit DdsReaderCallback(const DdsMessageHandler& handler) : mHandler(handler) {}

  bool HasMessageHandler() const { return static_cast<bool>(mHandler); }

  // The message is valid only during the call; a handler that keeps data copies it.
  void OnDataAvailable(const void* message) {
    if (mHandler) {
      mHandler(message);
    }
  }

private:
  DdsMessageHandler mHandler;
};

}  // namespace davazad::common
