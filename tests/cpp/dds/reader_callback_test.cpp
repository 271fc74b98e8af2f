// A reader callback, and any copy of it, calls its handler; one without a handler does nothing.

#include <gtest/gtest.h>

#include "davazad/common/dds/dds_reader_callback.hpp"

namespace {

using davazad::common::DdsReaderCallback;

TEST(DdsReaderCallback, CallsItsHandlerOnlyWhenItHasOne) {
  DdsReaderCallback empty;
  EXPECT_FALSE(empty.HasMessageHandler());
  EXPECT_NO_THROW(empty.OnDataAvailable(nullptr));

  int value = 5;
  const void* seen = nullptr;
  DdsReaderCallback callback([&](const void* message) { seen = message; });
  DdsReaderCallback copy = callback;
  EXPECT_TRUE(copy.HasMessageHandler());
  copy.OnDataAvailable(&value);
  EXPECT_EQ(seen, &value);
}

}  // namespace
