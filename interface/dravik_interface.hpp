#pragma once
// One robot (or one simulated robot) over DDS: the 500 Hz command writer, the receive handlers
// with their latest-value buffers, and the publishers a simulation bridge uses.

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "interface/data_buffer.hpp"
#include "interface/robot_models.hpp"
#include "interface/robot_types.hpp"
#include "interface/value_types.hpp"

#include "davazad/common/thread/thread.hpp"
#include "davazad/robot/channel/channel_publisher.hpp"
#include "davazad/robot/channel/channel_subscriber.hpp"
#include "idl/go2/davazad_go.hpp"
#include "idl/hg/davazad_hg.hpp"

namespace davazad::robot {

// Construction refuses, before any DDS entity exists, a motor count above what the family's
// messages carry (35 HG, 20 GO2) with std::invalid_argument and a negative one with
// std::length_error.
class DravikInterface {
public:
  // Motor count follows from the robot type; the name is composed from type and family.
  DravikInterface(const std::string& network_interface, RobotType robot_type,
                  MessageType message_type);
  // Configuration taken over whole, its name included.
  DravikInterface(const std::string& network_interface, const RobotConfig& config);
  DravikInterface(const std::string& network_interface, RobotType robot_type,
                  MessageType message_type, int num_motors);
  ~DravikInterface();

  DravikInterface(const DravikInterface&) = delete;
  DravikInterface& operator=(const DravikInterface&) = delete;

  static std::shared_ptr<DravikInterface> CreateG1(const std::string& network_interface,
                                                   MessageType message_type);
  static std::shared_ptr<DravikInterface> CreateH1(const std::string& network_interface,
                                                   MessageType message_type);
  static std::shared_ptr<DravikInterface> CreateH1_2(const std::string& network_interface,
                                                     MessageType message_type);
  static std::shared_ptr<DravikInterface> CreateGo2(const std::string& network_interface,
                                                    MessageType message_type);
  static std::shared_ptr<DravikInterface> CreateCustom(const std::string& network_interface,
                                                       int num_motors, MessageType message_type);

  static int GetDefaultNumMotors(RobotType robot_type);
  static std::string MakeRobotName(RobotType robot_type, MessageType message_type);

  // Reads: a copy of the latest received value, zeros before the first one.
  PyLowState ReadLowState();
  PyMotorCommand ReadIncomingCommand();
  PyWirelessController ReadWirelessController();
  PyOdomState ReadOdomState();

  // Stores the command that the command thread sends every cycle from now on. Every sequence
  // must hold at least GetNumMotors() entries (std::invalid_argument otherwise).
  void WriteLowCommand(const PyMotorCommand& cmd);
  void SetControlMode(PyControlMode mode);
  PyControlMode GetControlMode() const;
  PyMotorCommand CreateZeroCommand() const;
  std::vector<float> GetDefaultKp() const;
  std::vector<float> GetDefaultKd() const;
  MotorCommand ToMotorCommand(const PyMotorCommand& cmd) const;
  // One cycle of the "command_writer" thread: send the stored command, or count an idle cycle.
  void LowCommandWriter();

  // Simulation bridge: build one message and write it at once. PublishLowState requires every
  // motor sequence it sends to hold at least GetNumMotors() entries (std::invalid_argument).
  void PublishLowState(const PyLowState& state);
  void PublishWirelessController(const PyWirelessController& controller);
  void PublishOdomState(const PyOdomState& odom);

  int GetNumMotors() const { return config_.num_motors; }
  std::string GetRobotName() const { return config_.name; }
  RobotConfig GetConfig() const { return config_; }

  // Throws DdsException, with the way out, in a process forked from the one that made this
  // interface: its threads and DDS entities stayed there, so no call can do what it says, and
  // a lock of it may have been held by a thread of that process at the fork. Callers check
  // before anything else (the Python methods do).
  void RequireCreatorProcess() const;

private:
  using HgLowCmd = HgFamily::LowCmd;
  using HgLowState = HgFamily::LowState;
  using GoLowCmd = Go2Family::LowCmd;
  using GoLowState = Go2Family::LowState;
  using WirelessMsg = davazad_go::msg::dds_::WirelessController_;
  using OdomMsg = davazad_go::msg::dds_::SportModeState_;

  bool IsHg() const { return SelectsHg(config_.message_type); }
  void InitializeDefaultGains();
  void InitializeChannels(const std::string& network_interface);
  template <class Family>
  void InitializeFamilyChannels();
  void StartCommandThread();

  template <class LowCmd>
  void SendCommand(const MotorCommand& cmd);
  template <class LowState>
  void SendLowState(const PyLowState& state);

  void LowStateHandler(const void* msg);
  void IncomingCommandHandler(const void* msg);
  void WirelessControllerHandler(const void* msg);
  void OdomStateHandler(const void* msg);
  void ProcessHgLowState(const HgLowState& state);
  void ProcessGo2LowState(const GoLowState& state);
  template <class LowState>
  void ProcessLowState(const LowState& state);

  template <class MSG>
  std::shared_ptr<ChannelPublisher<MSG>> FamilyPublisher(const std::shared_ptr<void>& p) const {
    return std::static_pointer_cast<ChannelPublisher<MSG>>(p);
  }

  // What the handler threads use is declared before the channels that own those threads: when
  // construction fails, members go in reverse order, so the threads stop before it goes.
  RobotConfig config_;
  pid_t creator_pid_;
  std::atomic<int32_t> control_mode_{static_cast<int32_t>(PyControlMode::PR)};
  std::atomic<uint8_t> mode_machine_{0};
  DataBuffer<MotorState> motor_state_buffer_;
  DataBuffer<MotorCommand> command_buffer_;
  DataBuffer<MotorCommand> incoming_command_buffer_;
  DataBuffer<ImuState> imu_buffer_;
  DataBuffer<PyWirelessController> wireless_buffer_;
  DataBuffer<PyOdomState> odom_buffer_;
  std::mutex wireless_mutex_;
  // The family's LowCmd_/LowState_ channels, typed by config_.message_type.
  std::shared_ptr<void> lowcmd_publisher_;
  std::shared_ptr<void> lowcmd_subscriber_;
  std::shared_ptr<void> lowstate_publisher_;
  std::shared_ptr<void> lowstate_subscriber_;
  std::shared_ptr<ChannelPublisher<WirelessMsg>> wireless_publisher_;
  std::shared_ptr<ChannelSubscriber<WirelessMsg>> wireless_subscriber_;
  std::shared_ptr<ChannelSubscriber<OdomMsg>> odom_subscriber_;
  std::shared_ptr<ChannelPublisher<OdomMsg>> odom_publisher_;
  std::shared_ptr<common::Thread> command_thread_;
  std::vector<float> default_kp_;
  std::vector<float> default_kd_;
};

}  // namespace davazad::robot
