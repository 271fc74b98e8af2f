// Construction: motor counts, names, default gains, the initialisation line, and the refusals
// that must happen before any DDS entity exists.

#include <dds/dds.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface/dravik_interface.hpp"
#include "interface_test_support.hpp"

using namespace davazad::robot;

namespace {

using itest::kLo;

// One construction route per row: make builds the interface, and the remaining fields are what
// that interface must report about itself.
struct BuildCase {
  const char* label;
  std::function<std::shared_ptr<DravikInterface>()> make;
  int motors;
  std::string name;
  const char* family;           // as printed in the initialisation line
  float kp_first, kp_rest, kd;  // default gains of motors 0-14 and 15 on
};

// Builds the expected default gain vector, giving first to indices below 15 and rest to the
// others. For example, n=20, first=60 and rest=40 gives fifteen 60s then five 40s, while n=12
// never reaches index 15 and is all first.
std::vector<float> Gains(int n, float first, float rest) {
  std::vector<float> out;
  for (int i = 0; i < n; ++i) out.push_back(i < 15 ? first : rest);
  return out;
}

// The table covers every factory and constructor form. Message type 5 is reported as GO2, a name
// given in RobotConfig replaces the generated one, and 35 HG or 20 GO2 motors are the largest
// counts accepted.
TEST(Construction, CountsNamesGainsAndInitialisationLine) {
  const std::vector<BuildCase> cases = {
      {"G1 default", [] { return DravikInterface::CreateG1(kLo, MessageType::HG); }, 29, "G1-HG",
       "HG", 60, 40, 1},
      {"H1 default", [] { return DravikInterface::CreateH1(kLo, MessageType::GO2); }, 19, "H1-GO2",
       "GO2", 60, 40, 1},
      {"H1-2 default", [] { return DravikInterface::CreateH1_2(kLo, MessageType::HG); }, 29,
       "H1-2-HG", "HG", 60, 40, 1},
      {"GO2 default", [] { return DravikInterface::CreateGo2(kLo, MessageType::GO2); }, 12,
       "GO2-GO2", "GO2", 20, 20, 0.5f},
      {"CUSTOM default",
       [] { return std::make_shared<DravikInterface>(kLo, RobotType::CUSTOM, MessageType::HG); },
       12, "CUSTOM-HG", "HG", 40, 40, 1},
      {"custom 7 GO2", [] { return DravikInterface::CreateCustom(kLo, 7, MessageType::GO2); }, 7,
       "CUSTOM-GO2", "GO2", 40, 40, 1},
      {"G1 with 10",
       [] { return std::make_shared<DravikInterface>(kLo, RobotType::G1, MessageType::HG, 10); },
       10, "G1-HG", "HG", 60, 40, 1},
      {"G1 with 20",
       [] { return std::make_shared<DravikInterface>(kLo, RobotType::G1, MessageType::HG, 20); },
       20, "G1-HG", "HG", 60, 40, 1},
      {"type 5 is GO2",
       [] {
         return std::make_shared<DravikInterface>(kLo, RobotType::GO2, static_cast<MessageType>(5));
       },
       12, "GO2-GO2", "GO2", 20, 20, 0.5f},
      {"own name kept",
       [] {
         return std::make_shared<DravikInterface>(
             kLo, RobotConfig(RobotType::GO2, MessageType::HG, 12, "bench-bot"));
       },
       12, "bench-bot", "HG", 20, 20, 0.5f},
      {"HG at capacity", [] { return DravikInterface::CreateCustom(kLo, 35, MessageType::HG); }, 35,
       "CUSTOM-HG", "HG", 40, 40, 1},
      {"GO2 at capacity", [] { return DravikInterface::CreateCustom(kLo, 20, MessageType::GO2); },
       20, "CUSTOM-GO2", "GO2", 40, 40, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The capture starts before make so that it catches the line printed during construction. Each
    // iteration destroys it, so every count sees only this case's output. The robot, declared
    // later, is destroyed first, while the capture is still active.
    itest::StdoutCapture out;
    auto robot = c.make();
    EXPECT_EQ(robot->GetNumMotors(), c.motors);
    EXPECT_EQ(robot->GetRobotName(), c.name);
    EXPECT_EQ(robot->GetConfig().num_motors, c.motors);
    EXPECT_EQ(robot->GetConfig().name, c.name);
    // Kp follows the 15-motor split, while Kd is one value for every motor.
    EXPECT_EQ(robot->GetDefaultKp(), Gains(c.motors, c.kp_first, c.kp_rest));
    EXPECT_EQ(robot->GetDefaultKd(), Gains(c.motors, c.kd, c.kd));

    // A zero command has zero targets and feedforward but carries the default gains, not zeros.
    const PyMotorCommand zero = robot->CreateZeroCommand();
    EXPECT_EQ(zero.q_target, std::vector<float>(c.motors, 0.0f));
    EXPECT_EQ(zero.dq_target, std::vector<float>(c.motors, 0.0f));
    EXPECT_EQ(zero.tau_ff, std::vector<float>(c.motors, 0.0f));
    EXPECT_EQ(zero.kp, robot->GetDefaultKp());
    EXPECT_EQ(zero.kd, robot->GetDefaultKd());
    EXPECT_EQ(robot->GetControlMode(), PyControlMode::PR);

    // For the GO2 row this is "DravikInterface initialized: GO2-GO2 (12 motors, GO2 messages) on
    // interface: lo\n".
    const std::string line = "DravikInterface initialized: " + c.name + " (" +
                             std::to_string(c.motors) + " motors, " + c.family +
                             " messages) on interface: lo\n";
    // Exactly one: the line is printed once per construction.
    EXPECT_EQ(out.Count(line), 1u) << out.Text();
  }
}

// These helpers need no instance. Enum values outside the known ones, 7 for the robot type and 5
// for the message type, fall back to 12 motors and the name CUSTOM-GO2.
TEST(Construction, StaticRulesForEveryRobotType) {
  EXPECT_EQ(DravikInterface::GetDefaultNumMotors(RobotType::G1), 29);
  EXPECT_EQ(DravikInterface::GetDefaultNumMotors(RobotType::H1), 19);
  EXPECT_EQ(DravikInterface::GetDefaultNumMotors(RobotType::H1_2), 29);
  EXPECT_EQ(DravikInterface::GetDefaultNumMotors(RobotType::GO2), 12);
  EXPECT_EQ(DravikInterface::GetDefaultNumMotors(RobotType::CUSTOM), 12);
  EXPECT_EQ(DravikInterface::GetDefaultNumMotors(static_cast<RobotType>(7)), 12);
  EXPECT_EQ(DravikInterface::MakeRobotName(RobotType::H1_2, MessageType::GO2), "H1-2-GO2");
  EXPECT_EQ(DravikInterface::MakeRobotName(static_cast<RobotType>(7), static_cast<MessageType>(5)),
            "CUSTOM-GO2");
}

struct RefusedCase {
  const char* label;
  std::function<void()> make;
  // The other parts are substrings that the std::invalid_argument message must contain.
  std::vector<std::string> message_parts;  // empty: a std::length_error is expected
};

// A negative count raises std::length_error. A count above the message family's capacity raises
// std::invalid_argument naming the requested count and the limit; for example, G1 on GO2 messages
// asks for 29 where GO2 carries 20.
TEST(Construction, RefusedCountsCreateNoDdsEntity) {
  const std::vector<RefusedCase> cases = {
      {"negative", [] { DravikInterface::CreateCustom(kLo, -1, MessageType::HG); }, {}},
      {"negative config",
       [] {
         std::make_shared<DravikInterface>(kLo,
                                           RobotConfig(RobotType::G1, MessageType::GO2, -3, "x"));
       },
       {}},
      {"HG 36", [] { DravikInterface::CreateCustom(kLo, 36, MessageType::HG); }, {"36", "35"}},
      {"GO2 21", [] { DravikInterface::CreateCustom(kLo, 21, MessageType::GO2); }, {"21", "20"}},
      {"G1 on GO2 messages",
       [] { DravikInterface::CreateG1(kLo, MessageType::GO2); },
       {"29", "20"}},
      {"type 5 carries 20",
       [] {
         std::make_shared<DravikInterface>(kLo, RobotType::CUSTOM, static_cast<MessageType>(5), 30);
       },
       {"30", "20"}},
  };
  // In a fresh process there is no participant; after other tests there is one, whose entities
  // must stay as they are.
  dds_entity_t participants[4];
  // Looks up participants on domain 0, storing up to four handles and returning how many exist.
  const int32_t participants_before = dds_lookup_participant(0, participants, 4);
  // Counts the entities under the first participant found, or 0 when there is none.
  const auto children = [&] {
    return participants_before > 0 ? dds_get_children(participants[0], nullptr, 0) : 0;
  };
  const int32_t children_before = children();
  itest::StdoutCapture out;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.message_parts.empty()) {
      EXPECT_THROW(c.make(), std::length_error);
      continue;
    }
    // Only std::invalid_argument is caught here; any other exception type escapes and fails the
    // test.
    try {
      c.make();
      ADD_FAILURE() << "constructed";
    } catch (const std::invalid_argument& e) {
      for (const auto& part : c.message_parts)
        EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
    }
  }
  // No DDS entity was made and no initialisation line printed.
  EXPECT_EQ(dds_lookup_participant(0, participants, 4), participants_before);
  // An unchanged child count shows that no refused constructor left a topic, reader or writer
  // under an existing participant.
  EXPECT_EQ(children(), children_before);
  // The line is printed only after construction succeeds, so a refusal never prints it.
  EXPECT_EQ(out.Count("DravikInterface initialized"), 0u);
}

}  // namespace
