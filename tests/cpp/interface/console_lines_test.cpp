// Console lines: each reaches the stream in a single write, so the command thread and the four
// handler threads, which print at any moment, never split one another's lines.

#include <algorithm>
#include <memory>
#include <mutex>
#include <streambuf>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface/dravik_interface.hpp"
#include "interface_test_support.hpp"

using namespace davazad::robot;

namespace {

// Records every write that reaches std::cout, as the pieces the stream hands over.
class CoutWrites : public std::streambuf {
public:
  CoutWrites() : saved_(std::cout.rdbuf(this)) {}
  ~CoutWrites() override { std::cout.rdbuf(saved_); }

  bool Has(const std::string& write) {
    std::lock_guard<std::mutex> guard(mutex_);
    return std::find(writes_.begin(), writes_.end(), write) != writes_.end();
  }
  std::string All() {
    std::lock_guard<std::mutex> guard(mutex_);
    std::string out;
    for (const auto& w : writes_) out += "[" + w + "]";
    return out;
  }

protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    std::lock_guard<std::mutex> guard(mutex_);
    writes_.emplace_back(s, static_cast<std::size_t>(n));
    return n;
  }
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      std::lock_guard<std::mutex> guard(mutex_);
      writes_.emplace_back(1, traits_type::to_char_type(c));
    }
    return traits_type::not_eof(c);
  }

private:
  std::streambuf* saved_;
  std::mutex mutex_;
  std::vector<std::string> writes_;
};

TEST(ConsoleLines, EachLineIsOneWrite) {
  using HgLowState = davazad_hg::msg::dds_::LowState_;
  using HgLowCmd = davazad_hg::msg::dds_::LowCmd_;
  CoutWrites writes;
  {
    auto robot = std::make_shared<DravikInterface>(itest::kLo, RobotType::G1, MessageType::HG);
    // Wrongly stamped samples from plain publishers on the interface's own topics.
    ChannelPublisher<HgLowState> bad_state("rt/lowstate");
    bad_state.InitChannel();
    ChannelPublisher<HgLowCmd> bad_cmd("rt/lowcmd");
    bad_cmd.InitChannel();
    HgLowState state;
    state.crc = 1;
    HgLowCmd cmd;
    cmd.crc = 1;
    PyLowState good(robot->GetNumMotors());
    good.mode_machine = 5;

    const std::vector<std::string> lines = {
        "DravikInterface initialized: G1-HG (29 motors, HG messages) on interface: lo\n",
        "[DEBUG] LowCommandWriter - No motor command available!\n",
        "[ERROR] low_state CRC Error (HG)\n",
        "[ERROR] incoming low_cmd CRC Error (HG)\n",
        "G1-HG type: 5\n",
    };
    EXPECT_TRUE(test_support::WaitUntil([&] {
      bad_state.Write(state, 0);
      bad_cmd.Write(cmd, 0);
      if (robot->ReadLowState().mode_machine != 5) robot->PublishLowState(good);
      return std::all_of(lines.begin(), lines.end(),
                         [&](const std::string& line) { return writes.Has(line); });
    })) << writes.All();
  }
}

}  // namespace
