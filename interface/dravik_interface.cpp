// Construction, channel set-up and teardown of DravikInterface.

#include "interface/dravik_interface.hpp"

#include <unistd.h>

#include <iostream>
#include <sstream>

#include "davazad/robot/channel/channel_factory.hpp"
#include "interface/motor_limits.hpp"

namespace davazad::robot {

DravikInterface::DravikInterface(const std::string& network_interface, RobotType robot_type,
                                 MessageType message_type)
    : DravikInterface(network_interface,
                      RobotConfig(robot_type, message_type, GetDefaultNumMotors(robot_type),
                                  MakeRobotName(robot_type, message_type))) {}

DravikInterface::DravikInterface(const std::string& network_interface, RobotType robot_type,
                                 MessageType message_type, int num_motors)
    : DravikInterface(network_interface, RobotConfig(robot_type, message_type, num_motors,
                                                     MakeRobotName(robot_type, message_type))) {}

// creator_pid_ records the constructing process, so RequireCreatorProcess can later recognise a
// forked child.
DravikInterface::DravikInterface(const std::string& network_interface, const RobotConfig& config)
    : config_(config), creator_pid_(getpid()) {
  // Both checks come before any DDS entity exists.
  RequireMotorCapacity(config_);
  // Default gains are built before any channel: a negative motor count makes the vector
  // constructor throw std::length_error while no DDS entity exists.
  InitializeDefaultGains();
  InitializeChannels(network_interface);
}

DravikInterface::~DravikInterface() {
  // The command thread uses the command publisher: stop it before any channel goes.
  if (command_thread_) {
    // The thread is waited on and released before any publisher it writes through is reset.
    command_thread_->Wait(0);
    command_thread_.reset();
  }
  // Resetting the subscribers drops their channels, and with them the handler threads, while the
  // buffers those handlers write still exist.
  lowcmd_publisher_.reset();
  lowstate_subscriber_.reset();
  wireless_subscriber_.reset();
  odom_subscriber_.reset();
  odom_publisher_.reset();
  // The remaining subscriber is released with the members, before the buffers it writes.
}

void DravikInterface::RequireCreatorProcess() const {
  if (getpid() != creator_pid_) {
    ThrowForkedChildError();
  }
}

std::shared_ptr<DravikInterface> DravikInterface::CreateG1(const std::string& network_interface,
                                                           MessageType message_type) {
  return std::make_shared<DravikInterface>(network_interface, RobotType::G1, message_type);
}

std::shared_ptr<DravikInterface> DravikInterface::CreateH1(const std::string& network_interface,
                                                           MessageType message_type) {
  return std::make_shared<DravikInterface>(network_interface, RobotType::H1, message_type);
}

std::shared_ptr<DravikInterface> DravikInterface::CreateH1_2(const std::string& network_interface,
                                                             MessageType message_type) {
  return std::make_shared<DravikInterface>(network_interface, RobotType::H1_2, message_type);
}

std::shared_ptr<DravikInterface> DravikInterface::CreateGo2(const std::string& network_interface,
                                                            MessageType message_type) {
  return std::make_shared<DravikInterface>(network_interface, RobotType::GO2, message_type);
}

std::shared_ptr<DravikInterface> DravikInterface::CreateCustom(const std::string& network_interface,
                                                               int num_motors,
                                                               MessageType message_type) {
  // The argument order differs from CreateCustom's own: the constructor takes message_type before
  // num_motors.
  return std::make_shared<DravikInterface>(network_interface, RobotType::CUSTOM, message_type,
                                           num_motors);
}

int DravikInterface::GetDefaultNumMotors(RobotType robot_type) {
  return ModelOf(robot_type).num_motors;
}

std::string DravikInterface::MakeRobotName(RobotType robot_type, MessageType message_type) {
  return ComposeRobotName(robot_type, message_type);
}

void DravikInterface::InitializeDefaultGains() {
  // Built from the count so that a negative one fails here, before any channel exists.
  const auto n = static_cast<std::size_t>(config_.num_motors);
  default_kp_ = std::vector<float>(n);
  default_kd_ = std::vector<float>(n);
  const DefaultGains& gains = ModelOf(config_.robot_type).gains;
  for (std::size_t i = 0; i < n; ++i) {
    // Motors whose index is below kGainSplitMotor get kp_first and the rest get kp_rest; every
    // motor gets the same kd.
    default_kp_[i] = i < kGainSplitMotor ? gains.kp_first : gains.kp_rest;
    default_kd_[i] = gains.kd;
  }
}

template <class Family>
void DravikInterface::InitializeFamilyChannels() {
  using LowCmd = typename Family::LowCmd;
  using LowState = typename Family::LowState;
  const std::string state_topic = Family::kStateTopic;
  const std::string cmd_topic = Family::kCmdTopic;
  // Each channel object is stored in its member before its channel is built, so a later throw
  // leaves it owned by the member and destroyed with the members.
  auto state_subscriber = std::make_shared<ChannelSubscriber<LowState>>(state_topic);
  lowstate_subscriber_ = state_subscriber;
  auto cmd_publisher = std::make_shared<ChannelPublisher<LowCmd>>(cmd_topic);
  lowcmd_publisher_ = cmd_publisher;
  // Queue length 1 runs the handler on the subscriber's "rlsnr" thread behind a one-entry queue.
  // It may run before InitChannel returns; the buffers it writes are declared earlier and so
  // already exist.
  state_subscriber->InitChannel([this](const void* msg) { LowStateHandler(msg); }, 1);
  cmd_publisher->InitChannel();

  // The process also owns the opposite end of each family topic: a state publisher for
  // PublishLowState and a command subscriber whose handler is IncomingCommandHandler.
  auto state_publisher = std::make_shared<ChannelPublisher<LowState>>(state_topic);
  lowstate_publisher_ = state_publisher;
  state_publisher->InitChannel();

  auto cmd_subscriber = std::make_shared<ChannelSubscriber<LowCmd>>(cmd_topic);
  lowcmd_subscriber_ = cmd_subscriber;
  cmd_subscriber->InitChannel([this](const void* msg) { IncomingCommandHandler(msg); }, 1);
}

void DravikInterface::InitializeChannels(const std::string& network_interface) {
  // Domain 0. Only the factory's first successful Init has effect, so a later interface in the
  // same process stays on the first one's network interface whatever it passes.
  ChannelFactory::Instance()->Init(0, network_interface);

  if (IsHg()) {
    InitializeFamilyChannels<HgFamily>();
  } else {
    InitializeFamilyChannels<Go2Family>();
  }

  // The wireless controller and odometry channels use the GO2 message types whichever family was
  // chosen.
  wireless_subscriber_ =
      std::make_shared<ChannelSubscriber<WirelessMsg>>(WIRELESS_CONTROLLER_TOPIC);
  wireless_subscriber_->InitChannel([this](const void* msg) { WirelessControllerHandler(msg); }, 1);
  wireless_publisher_ = std::make_shared<ChannelPublisher<WirelessMsg>>(WIRELESS_CONTROLLER_TOPIC);
  wireless_publisher_->InitChannel();

  odom_subscriber_ = std::make_shared<ChannelSubscriber<OdomMsg>>(ODOM_TOPIC);
  odom_subscriber_->InitChannel([this](const void* msg) { OdomStateHandler(msg); }, 1);
  odom_publisher_ = std::make_shared<ChannelPublisher<OdomMsg>>(ODOM_TOPIC);
  odom_publisher_->InitChannel();

  // The command thread starts only after every channel exists. Until WriteLowCommand stores a
  // command, each cycle only counts an idle cycle.
  StartCommandThread();

  // The line is assembled first and written in one call, so output from other threads does not
  // land inside it.
  std::ostringstream line;
  line << "DravikInterface initialized: " << config_.name << " (" << config_.num_motors
       << " motors, " << FamilyName(config_.message_type) << " messages)"
       << " on interface: " << network_interface << '\n';
  std::cout << line.str() << std::flush;
}

}  // namespace davazad::robot
