#include "org/eclipse/cyclonedds/core/EntityDelegate.hpp"

namespace org {
namespace eclipse {
namespace cyclonedds {
namespace core {

EntityDelegate::~EntityDelegate() { delete_entity(); }

void EntityDelegate::delete_entity() noexcept
{
  // Deleting an entity also waits for any of its listener calls that are running.
  if (handle_ > 0) dds_delete(handle_);
  handle_ = 0;
}

}  // namespace core
}  // namespace cyclonedds
}  // namespace eclipse
}  // namespace org
