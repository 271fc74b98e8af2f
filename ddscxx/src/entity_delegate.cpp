#include "org/eclipse/cyclonedds/core/EntityDelegate.hpp"

namespace org {
namespace eclipse {
namespace cyclonedds {
namespace core {

EntityDelegate::~EntityDelegate()
{
  // Deleting an entity also waits for any of its listener calls that are running.
  if (handle_ > 0) dds_delete(handle_);
}

}  // namespace core
}  // namespace cyclonedds
}  // namespace eclipse
}  // namespace org
