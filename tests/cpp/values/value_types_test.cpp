// Robot vocabulary, ready-made configurations and the value types built from a motor count.

#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "interface/robot_models.hpp"
#include "interface/robot_types.hpp"
#include "interface/value_types.hpp"

namespace {

using namespace davazad::robot;

// The four static_asserts fix the enumerations at a 32-bit underlying type and as scoped enums, so
// changing either fails the build rather than a test.
static_assert(std::is_same<std::underlying_type_t<RobotType>, int32_t>::value,
              "RobotType is int32");
static_assert(std::is_same<std::underlying_type_t<MessageType>, int32_t>::value,
              "MessageType is int32");
static_assert(std::is_same<std::underlying_type_t<PyControlMode>, int32_t>::value,
              "PyControlMode is int32");
static_assert(!std::is_convertible<RobotType, int>::value &&
                  !std::is_convertible<MessageType, int>::value &&
                  !std::is_convertible<PyControlMode, int>::value,
              "the enumerations are scoped");
// A RobotConfig cannot be default-built, so every instance must supply its robot type, message
// type, motor count and name.
static_assert(!std::is_default_constructible<RobotConfig>::value,
              "a configuration names all four values");

TEST(RobotTypes, EnumeratorValues) {
  EXPECT_EQ(static_cast<int32_t>(RobotType::G1), 0);
  EXPECT_EQ(static_cast<int32_t>(RobotType::H1), 1);
  EXPECT_EQ(static_cast<int32_t>(RobotType::H1_2), 2);
  EXPECT_EQ(static_cast<int32_t>(RobotType::GO2), 3);
  EXPECT_EQ(static_cast<int32_t>(RobotType::CUSTOM), 99);
  EXPECT_EQ(static_cast<int32_t>(MessageType::HG), 0);
  EXPECT_EQ(static_cast<int32_t>(MessageType::GO2), 1);
  EXPECT_EQ(static_cast<int32_t>(PyControlMode::PR), 0);
  EXPECT_EQ(static_cast<int32_t>(PyControlMode::AB), 1);
}

TEST(RobotTypes, ReadyMadeConfigurations) {
  struct Expected {
    // The reference binds to the ready-made global itself, so the test checks that object and not
    // a copy.
    const RobotConfig& config;
    RobotType robot_type;
    MessageType message_type;
    int32_t num_motors;
    std::string name;
  };
  const std::vector<Expected> table = {
      {G1_HG_CONFIG, RobotType::G1, MessageType::HG, 29, "G1-HG"},
      {H1_GO2_CONFIG, RobotType::H1, MessageType::GO2, 19, "H1-GO2"},
      {H1_2_HG_CONFIG, RobotType::H1_2, MessageType::HG, 29, "H1-2-HG"},
      {GO2_GO2_CONFIG, RobotType::GO2, MessageType::GO2, 12, "GO2-GO2"},
  };
  for (const Expected& e : table) {
    // Failures inside the loop are labelled with the configuration's name, such as "H1-GO2", to
    // show which table row broke.
    SCOPED_TRACE(e.name);
    EXPECT_EQ(e.config.robot_type, e.robot_type);
    EXPECT_EQ(e.config.message_type, e.message_type);
    EXPECT_EQ(e.config.num_motors, e.num_motors);
    EXPECT_EQ(e.config.name, e.name);
  }
}

TEST(RobotTypes, TopicNames) {
  EXPECT_EQ(HG_CMD_TOPIC, "rt/lowcmd");
  EXPECT_EQ(HG_STATE_TOPIC, "rt/lowstate");
  EXPECT_EQ(GO2_CMD_TOPIC, "rt/lowcmd");
  EXPECT_EQ(GO2_STATE_TOPIC, "rt/lowstate");
  EXPECT_EQ(WIRELESS_CONTROLLER_TOPIC, "rt/wirelesscontroller");
  EXPECT_EQ(ODOM_TOPIC, "rt/odommodestate");
}

// Sizes and contents of every sequence of a value built from a motor count.
using Sequences = std::vector<std::vector<double>>;

// Each sequence is copied into a vector of double, whatever its element type, so one comparison
// against n zeros covers every member.
template <typename S>  // PyMotorState or MotorState
Sequences StateSequences(const S& v) {
  return {{v.q.begin(), v.q.end()},
          {v.dq.begin(), v.dq.end()},
          {v.ddq.begin(), v.ddq.end()},
          {v.tau_est.begin(), v.tau_est.end()},
          {v.temperature.begin(), v.temperature.end()},
          {v.voltage.begin(), v.voltage.end()}};
}

template <typename C>  // PyMotorCommand or MotorCommand
Sequences CommandSequences(const C& v) {
  return {{v.q_target.begin(), v.q_target.end()},
          {v.dq_target.begin(), v.dq_target.end()},
          {v.kp.begin(), v.kp.end()},
          {v.kd.begin(), v.kd.end()},
          {v.tau_ff.begin(), v.tau_ff.end()}};
}

// The name labels traces, `sequences` is the expected number of sequences (six for states, five
// for commands), and `build` constructs the value from a motor count.
struct CountedValue {
  std::string name;
  std::size_t sequences;
  std::function<Sequences(int)> build;
};

// PyLowState is checked through its motor member, so it must hold the same six state sequences as
// the state types.
std::vector<CountedValue> CountedValues() {
  return {
      {"PyMotorState", 6, [](int n) { return StateSequences(PyMotorState(n)); }},
      {"MotorState", 6, [](int n) { return StateSequences(MotorState(n)); }},
      {"PyMotorCommand", 5, [](int n) { return CommandSequences(PyMotorCommand(n)); }},
      {"MotorCommand", 5, [](int n) { return CommandSequences(MotorCommand(n)); }},
      {"PyLowState", 6, [](int n) { return StateSequences(PyLowState(n).motor); }},
  };
}

TEST(ValueTypes, MotorCountGivesThatManyZerosPerSequence) {
  for (const CountedValue& v : CountedValues()) {
    // The counts cover empty (0), a single motor, 12 and 29 as used by the ready-made
    // configurations, and 35 as a count no configuration uses.
    for (int n : {0, 1, 12, 29, 35}) {
      SCOPED_TRACE(v.name + "(" + std::to_string(n) + ")");
      const auto sequences = v.build(n);
      // If this assertion fails, it returns from the whole test, so the remaining values and
      // counts are skipped.
      ASSERT_EQ(sequences.size(), v.sequences);
      for (const auto& s : sequences) EXPECT_EQ(s, std::vector<double>(n, 0.0));
    }
  }
}

TEST(ValueTypes, NegativeMotorCountIsALengthError) {
  for (const CountedValue& v : CountedValues()) {
    // INT32_MIN checks that the most negative count takes the same path as -1.
    for (int n : {-1, -29, INT32_MIN}) {
      SCOPED_TRACE(v.name + "(" + std::to_string(n) + ")");
      // Only std::length_error is caught, so any other exception escapes and fails the test.
      try {
        v.build(n);
        // This line is reached only when construction returns without throwing.
        ADD_FAILURE() << "no exception";
      } catch (const std::length_error& e) {
        // The expected text is the message the standard library gives when a vector is asked for
        // more than max_size() elements, which a negative count does once it is converted to the
        // vector's unsigned size.
        EXPECT_STREQ(e.what(), "cannot create std::vector larger than max_size()");
      }
    }
  }
}

// Built over dirty storage, so that a member left uninitialised shows.
template <typename T, typename... Args>
T* BuildOverDirtyStorage(void* storage, Args... args) {
  // Every byte is set to 0xA5 first, so a member that reads zero afterwards must have been set by
  // construction.
  std::memset(storage, 0xA5, sizeof(T));
  // Placement new builds the value in the caller's buffer; the arguments are passed on as copies.
  return new (storage) T(args...);
}

TEST(ValueTypes, FixedSizeValuesStartAtZero) {
  // One buffer is reused for every type in turn, each value being built over the previous one's
  // bytes.
  alignas(64) unsigned char storage[256];
  static_assert(sizeof(PyLowState) <= sizeof storage, "storage holds every value");
  auto* py_imu = BuildOverDirtyStorage<PyImuState>(storage);
  EXPECT_EQ(py_imu->rpy, (std::array<float, 3>{}));
  EXPECT_EQ(py_imu->omega, (std::array<float, 3>{}));
  EXPECT_EQ(py_imu->quat, (std::array<float, 4>{}));
  EXPECT_EQ(py_imu->accel, (std::array<float, 3>{}));
  auto* imu = BuildOverDirtyStorage<ImuState>(storage);
  EXPECT_EQ(imu->rpy, (std::array<float, 3>{}));
  EXPECT_EQ(imu->omega, (std::array<float, 3>{}));
  EXPECT_EQ(imu->quat, (std::array<float, 4>{}));
  EXPECT_EQ(imu->accel, (std::array<float, 3>{}));
  auto* pad = BuildOverDirtyStorage<PyWirelessController>(storage);
  EXPECT_EQ(pad->lx, 0.0f);
  EXPECT_EQ(pad->ly, 0.0f);
  EXPECT_EQ(pad->rx, 0.0f);
  EXPECT_EQ(pad->ry, 0.0f);
  // The key mask is compared with the integer 0 rather than a float.
  EXPECT_EQ(pad->keys, 0);
  auto* odom = BuildOverDirtyStorage<PyOdomState>(storage);
  EXPECT_EQ(odom->position, (std::array<float, 3>{}));
  EXPECT_EQ(odom->velocity, (std::array<float, 3>{}));
  EXPECT_EQ(odom->yaw_speed, 0.0f);
  EXPECT_EQ(odom->quat, (std::array<float, 4>{}));
  // Three motors make the nested motor sequences non-empty while the fixed members are checked.
  auto* low = BuildOverDirtyStorage<PyLowState>(storage, 3);
  EXPECT_EQ(low->imu.quat, (std::array<float, 4>{}));
  EXPECT_EQ(low->imu.accel, (std::array<float, 3>{}));
  EXPECT_EQ(low->tick, 0u);
  EXPECT_EQ(low->mode_machine, 0u);
  // An object made by placement new is not destroyed automatically, so the destructor is called
  // here to release what PyLowState's motor sequences hold.
  low->~PyLowState();
}

}  // namespace
