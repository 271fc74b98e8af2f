#pragma once
// Owner of one libddsc entity handle: the entity is deleted with its last delegate.

#include <mutex>

#include <dds/dds.h>

namespace org::eclipse::cyclonedds::core {

// Counts the fork() calls that lie between this process and the one where the library made
// its first entity: bumped in every child, so a value kept at creation tells, without a system
// call, whether an object was inherited through fork(). fork() copies entity handles but none
// of libddsc's threads, so an inherited entity can be neither used nor deleted, only abandoned:
// any libddsc call on it may wait for a thread that is not there.
unsigned fork_generation() noexcept;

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
  explicit EntityDelegate(dds_entity_t handle) : handle_(handle), generation_(fork_generation()) {}
  ~EntityDelegate() override;
  EntityDelegate(const EntityDelegate&) = delete;
  EntityDelegate& operator=(const EntityDelegate&) = delete;

  dds_entity_t get_ddsc_entity() const { return handle_; }

protected:
  // Deletes the entity once. A delegate that keeps its parent or topic alive calls this in its
  // own destructor, before those references go: dropping the last one deletes the parent and
  // its children with it, after which this handle no longer names our entity.
  // Leaves an inherited entity alone (see fork_generation).
  void delete_entity() noexcept;

  // False in a process forked from the creator.
  bool created_here() const noexcept { return generation_ == fork_generation(); }

  dds_entity_t handle_;

private:
  const unsigned generation_;
};

}  // namespace org::eclipse::cyclonedds::core
