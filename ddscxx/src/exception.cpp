// libddsc return codes mapped to the binding's exceptions.

#include "dds/core/Exception.hpp"

#include <dds/dds.h>

namespace org::eclipse::cyclonedds::core {

// Non-negative codes, such as an entity handle or a sample count, are returned unchanged. A
// negative code throws, with a message made of `what`, ": " and libddsc's text for the code.
int check_retcode(int rc, const char* what) {
  if (rc >= 0) return rc;
  std::string msg = std::string(what) + ": " + dds_strretcode(rc);
  switch (rc) {
    case DDS_RETCODE_UNSUPPORTED:
      throw dds::core::UnsupportedError(msg);
    case DDS_RETCODE_BAD_PARAMETER:
      throw dds::core::InvalidArgumentError(msg);
    case DDS_RETCODE_PRECONDITION_NOT_MET:
      throw dds::core::PreconditionNotMetError(msg);
    case DDS_RETCODE_OUT_OF_RESOURCES:
      throw dds::core::OutOfResourcesError(msg);
    case DDS_RETCODE_NOT_ENABLED:
      throw dds::core::NotEnabledError(msg);
    case DDS_RETCODE_IMMUTABLE_POLICY:
      throw dds::core::ImmutablePolicyError(msg);
    case DDS_RETCODE_INCONSISTENT_POLICY:
      throw dds::core::InconsistentPolicyError(msg);
    case DDS_RETCODE_ALREADY_DELETED:
      throw dds::core::AlreadyClosedError(msg);
    case DDS_RETCODE_TIMEOUT:
      throw dds::core::TimeoutError(msg);
    case DDS_RETCODE_ILLEGAL_OPERATION:
      throw dds::core::IllegalOperationError(msg);
    // Codes without a dedicated exception class fall back to the base dds::core::Error.
    default:
      throw dds::core::Error(msg);
  }
}

}  // namespace org::eclipse::cyclonedds::core
