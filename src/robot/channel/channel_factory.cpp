// The process-wide channel factory: the network-interface configuration of the domain, set-up
// once per process, and the refusal to use DDS in a child forked after set-up.

#include "davazad/robot/channel/channel_factory.hpp"

#include <unistd.h>

#include "davazad/common/exception.hpp"

namespace davazad::robot {

namespace {

// Configures CycloneDDS for any domain to use one named network interface; the placeholder is
// replaced by the escaped interface name.
constexpr char kConfigTemplate[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><CycloneDDS><Domain Id=\"any\"><General>"
    "<Interfaces><NetworkInterface name=\"$__NETWORK_INTERFACE__$\" priority=\"default\" "
    "multicast=\"default\" /></Interfaces></General></Domain></CycloneDDS>";
constexpr char kInterfacePlaceholder[] = "$__NETWORK_INTERFACE__$";
constexpr char kForkedChildError[] =
    "this process was forked from one that already uses DDS, and the DDS library cannot run in "
    "a forked child (its threads stayed in the parent process). Start child processes with the "
    "\"spawn\" or \"forkserver\" start method (multiprocessing.get_context or "
    "set_start_method), or create interfaces only after forking.";

// The name comes from our caller: escaped, it stays one attribute value.
std::string EscapeXml(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&apos;";
        break;
      default:
        escaped += c;
        break;
    }
  }
  return escaped;
}

}  // namespace

void ThrowForkedChildError() { DAVAZAD_THROW(common::DdsException, kForkedChildError); }

// An empty name gives an empty config. The search resumes after each inserted value, so a name
// that itself contains the placeholder text is not replaced again. "eth0" gives name="eth0".
std::string MakeNetworkInterfaceConfig(const std::string& networkInterface) {
  if (networkInterface.empty()) {
    return std::string();
  }
  const std::string placeholder(kInterfacePlaceholder);
  const std::string value = EscapeXml(networkInterface);
  std::string config(kConfigTemplate);
  for (size_t pos = config.find(placeholder); pos != std::string::npos;
       pos = config.find(placeholder, pos + value.size())) {
    config.replace(pos, placeholder.size(), value);
  }
  return config;
}

ChannelFactory* ChannelFactory::Instance() {
  static ChannelFactory instance;
  return &instance;
}

// The model looks up its logger, so the first Instance() also configures logging.
ChannelFactory::ChannelFactory() : mModel(std::make_shared<common::DdsFactoryModel>()) {}

ChannelFactory::~ChannelFactory() { Release(); }

void ChannelFactory::Init(int32_t domainId, const std::string& networkInterface) {
  // Built before the lock is taken; it uses no member.
  const std::string config = MakeNetworkInterfaceConfig(networkInterface);
  common::LockGuard<common::Mutex> guard(mMutex);
  // In a forked child of an initialised process this throws before the state is touched.
  RefuseInheritedModel();
  // Only the first Init takes effect, and later calls with another domain or interface are
  // ignored. After Release, mModel is null, so Init does nothing from then on.
  if (!mInited && mModel) {
    mModel->Init(static_cast<uint32_t>(domainId), config);
    mInited = true;
    // Recorded so RefuseInheritedModel can tell a forked child from this process.
    mInitPid = getpid();
  }
}

void ChannelFactory::Release() {
  common::LockGuard<common::Mutex> guard(mMutex);
  if (mInited) {
    mModel.reset();
    mInited = false;
  }
}

// Checks for initialisation first, then for a forked child. Holders of the returned pointer keep
// the model alive after a later Release.
std::shared_ptr<common::DdsFactoryModel> ChannelFactory::GetInitedModel() {
  common::LockGuard<common::Mutex> guard(mMutex);
  if (!mInited) {
    DAVAZAD_THROW(common::DdsException, "channel factory is not initialized");
  }
  RefuseInheritedModel();
  return mModel;
}

// Both callers hold mMutex while it reads mInited and mInitPid.
void ChannelFactory::RefuseInheritedModel() const {
  if (mInited && mInitPid != getpid()) {
    ThrowForkedChildError();
  }
}

}  // namespace davazad::robot
