#pragma once
// Shared by the channel tests: the process's factory on the loopback interface, a message and
// the name of the calling thread.

#include <gtest/gtest.h>

#include <pthread.h>

#include <string>

#include "davazad/robot/channel/channel_factory.hpp"
#include "idl/go2/davazad_go.hpp"
#include "test_support/wait_until.hpp"

namespace channel_test {

using Message = davazad_go::msg::dds_::WirelessController_;

inline void InitFactoryOnLoopback() { davazad::robot::ChannelFactory::Instance()->Init(0, "lo"); }

inline Message MakeMessage(uint16_t keys) {
  Message message;
  message.keys = keys;
  message.lx = 0.5f;
  return message;
}

inline std::string CurrentThreadName() {
  char name[16] = {};
  pthread_getname_np(pthread_self(), name, sizeof(name));
  return name;
}

}  // namespace channel_test
