// Latest-value buffer: empty until stored, stores copies, and a reader's value never changes
// under it, even while another thread keeps storing.

#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "interface/data_buffer.hpp"
#include "interface/value_types.hpp"

namespace {

using davazad::robot::DataBuffer;
using davazad::robot::MotorState;

// Builds n motors with every float sequence set to value and each temperature set to value
// truncated to int32_t. A reader can then detect a mixed value by comparing sequences.
MotorState Filled(int n, float value) {
  MotorState s(n);
  for (auto* seq : {&s.q, &s.dq, &s.ddq, &s.tau_est, &s.voltage}) seq->assign(n, value);
  s.temperature.assign(n, static_cast<int32_t>(value));
  return s;
}

TEST(DataBuffer, EmptyUntilTheFirstStore) {
  DataBuffer<MotorState> buffer;
  // No value exists before the first SetData.
  EXPECT_EQ(buffer.GetData(), nullptr);
  buffer.SetData(Filled(2, 1));
  ASSERT_NE(buffer.GetData(), nullptr);
  EXPECT_EQ(buffer.GetData()->q, std::vector<float>({1, 1}));
}

TEST(DataBuffer, StoresACopyOfTheValue) {
  DataBuffer<MotorState> buffer;
  MotorState value = Filled(3, 1);
  buffer.SetData(value);
  // Changing and shrinking the source after storing must leave the stored three elements
  // untouched.
  value.q[0] = 9;
  value.q.resize(1);
  EXPECT_EQ(buffer.GetData()->q, std::vector<float>({1, 1, 1}));
}

TEST(DataBuffer, ValueBuiltToBeStoredIsTakenOverNotCopied) {
  // The receive handlers build each value only to store it: its sequences move in.
  DataBuffer<MotorState> buffer;
  MotorState value = Filled(29, 3);
  // The heap data addresses are taken before the move. Equal addresses afterwards show the
  // vectors' storage moved in rather than being copied.
  const float* q = value.q.data();
  const int32_t* temperature = value.temperature.data();
  buffer.SetData(std::move(value));
  EXPECT_EQ(buffer.GetData()->q.data(), q);
  EXPECT_EQ(buffer.GetData()->temperature.data(), temperature);
  EXPECT_EQ(buffer.GetData()->q, std::vector<float>(29, 3));
}

TEST(DataBuffer, ReaderKeepsTheValueItTookAcrossLaterStores) {
  DataBuffer<MotorState> buffer;
  buffer.SetData(Filled(29, 1));
  // The shared_ptr a reader holds keeps the earlier value alive and unchanged after SetData
  // replaces it.
  const std::shared_ptr<MotorState> old = buffer.GetData();
  buffer.SetData(Filled(3, 2));
  EXPECT_EQ(old->q, std::vector<float>(29, 1));
  EXPECT_EQ(old->temperature, std::vector<int32_t>(29, 1));
  EXPECT_EQ(buffer.GetData()->q, std::vector<float>(3, 2));
}

TEST(DataBuffer, ConcurrentReadersSeeWholeValuesInStoreOrder) {
  DataBuffer<MotorState> buffer;
  buffer.SetData(Filled(35, 0));
  constexpr int kStores = 2000;
  std::atomic<bool> done{false};
  std::atomic<int> torn{0};
  std::atomic<int> backwards{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r) {
    readers.emplace_back([&] {
      // Starts at 0, the value stored before the readers begin.
      float last = 0;
      while (!done.load()) {
        const std::shared_ptr<MotorState> value = buffer.GetData();
        const float first = value->q.front();
        // Each stored value has q and voltage equal throughout. Any voltage element that differs
        // from q.front() means parts of two values were seen together.
        for (float x : value->voltage) {
          if (x != first) ++torn;
        }
        // Stores run 1..2000 in order, so one reader's view of q.front() must never decrease.
        if (first < last) ++backwards;
        last = first;
      }
    });
  }
  for (int k = 1; k <= kStores; ++k) buffer.SetData(Filled(35, static_cast<float>(k)));
  done = true;
  for (auto& t : readers) t.join();
  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(backwards.load(), 0);
  // The buffer ends holding the last store, kStores.
  EXPECT_EQ(buffer.GetData()->q.back(), static_cast<float>(kStores));
}

}  // namespace
