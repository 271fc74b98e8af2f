// Entity deletion, and the count of fork() calls that tells an entity made in this process
// from one inherited from its parent, which is left alone.

#include "org/eclipse/cyclonedds/core/EntityDelegate.hpp"

#include <pthread.h>

#include <atomic>

namespace org::eclipse::cyclonedds::core {

namespace {

std::atomic<unsigned> generation{0};

void enter_forked_child() { generation.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

unsigned fork_generation() noexcept {
  // Registered before the first entity records a generation; no fork before that matters.
  static const bool counting = pthread_atfork(nullptr, nullptr, enter_forked_child) == 0;
  static_cast<void>(counting);
  return generation.load(std::memory_order_relaxed);
}

EntityDelegate::~EntityDelegate() { delete_entity(); }

void EntityDelegate::delete_entity() noexcept {
  // Deleting an entity also waits for any of its listener calls that are running.
  if (handle_ > 0 && created_here()) dds_delete(handle_);
  handle_ = 0;
}

}  // namespace org::eclipse::cyclonedds::core
