#pragma once
// Shared by the channel tests: the process's factory on the loopback interface and waiting
// for what other threads deliver.

#include <gtest/gtest.h>

#include <pthread.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "davazad/robot/channel/channel_factory.hpp"
#include "idl/go2/davazad_go.hpp"

namespace channel_test {

using Message = davazad_go::msg::dds_::WirelessController_;

inline void InitFactoryOnLoopback() { davazad::robot::ChannelFactory::Instance()->Init(0, "lo"); }

inline Message MakeMessage(uint16_t keys) {
  Message message;
  message.keys = keys;
  message.lx = 0.5f;
  return message;
}

// True once done() holds; false after a bound far above any normal delivery time.
inline bool WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

inline std::string CurrentThreadName() {
  char name[16] = {};
  pthread_getname_np(pthread_self(), name, sizeof(name));
  return name;
}

}  // namespace channel_test
