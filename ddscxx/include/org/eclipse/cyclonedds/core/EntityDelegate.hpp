#pragma once
// Owner of one libddsc entity handle: the entity is deleted with its last delegate.

#include <mutex>

#include <dds/dds.h>

namespace org {
namespace eclipse {
namespace cyclonedds {
namespace core {

class ObjectDelegate {
public:
  virtual ~ObjectDelegate() = default;
  void lock() const { mutex_.lock(); }
  void unlock() const { mutex_.unlock(); }

protected:
  mutable std::recursive_mutex mutex_;
};

class EntityDelegate : public ObjectDelegate {
public:
  explicit EntityDelegate(dds_entity_t handle) : handle_(handle) {}
  ~EntityDelegate() override;
  EntityDelegate(const EntityDelegate&) = delete;
  EntityDelegate& operator=(const EntityDelegate&) = delete;

  dds_entity_t get_ddsc_entity() const { return handle_; }

protected:
  // Deletes the entity once. A delegate that keeps its parent or topic alive calls this in its
  // own destructor, before those references go: dropping the last one deletes the parent and
  // its children with it, after which this handle no longer names our entity.
  void delete_entity() noexcept;

  dds_entity_t handle_;
};

}  // namespace core
}  // namespace cyclonedds
}  // namespace eclipse
}  // namespace org
