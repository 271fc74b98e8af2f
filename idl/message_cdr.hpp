#pragma once
// CDR operations shared by every message type: write, read and move walk a type's
// member-property table and dispatch each entry to the member with that id, which each type
// names once in its cdr_members specialization (idl/go2/davazad_go_cdr.hpp,
// idl/hg/davazad_hg_cdr.hpp). get_type_props builds the calling thread's table of a type.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <type_traits>
#include <vector>

#include "org/eclipse/cyclonedds/core/cdr/basic_cdr_stream.hpp"
#include "org/eclipse/cyclonedds/core/cdr/entity_properties.hpp"
#include "org/eclipse/cyclonedds/core/cdr/serialization.hpp"
#include "org/eclipse/cyclonedds/core/cdr/xcdr_v2_stream.hpp"

namespace org::eclipse::cyclonedds::core::cdr {

// Specialized per message type: is_message, the member count, and
// visit(value, member id, f) calling f on the member with that id (true for unknown ids).
template <typename T>
struct cdr_members {
  static constexpr bool is_message = false;
};

template <typename T>
using if_message = std::enable_if_t<cdr_members<T>::is_message, bool>;

namespace detail {

template <typename T>
struct array_traits {
  static constexpr bool is_array = false;
  using element = T;
};
template <typename T, size_t N>
struct array_traits<std::array<T, N>> {
  static constexpr bool is_array = true;
  using element = T;
};

struct write_op {};
struct read_op {};
struct move_op {};

// The steps are inlined into each member's case, so that sizes and counts are constants there.
template <typename S, typename V>
[[gnu::always_inline]] inline bool primitive_step(S& s, const V& first, size_t n, write_op) {
  return write(s, first, n);
}
template <typename S, typename V>
[[gnu::always_inline]] inline bool primitive_step(S& s, V& first, size_t n, read_op) {
  return read(s, first, n);
}
template <typename S, typename V>
[[gnu::always_inline]] inline bool primitive_step(S& s, const V& first, size_t n, move_op) {
  return move(s, first, n);
}

template <typename S, typename V>
bool struct_step(S& s, const V& v, entity_properties* e, write_op) {
  return write(s, v, e);
}
template <typename S, typename V>
bool struct_step(S& s, V& v, entity_properties* e, read_op) {
  return read(s, v, e);
}
template <typename S, typename V>
bool struct_step(S& s, const V& v, entity_properties* e, move_op) {
  return move(s, v, e);
}

template <typename S, typename M, typename Op>
[[gnu::always_inline]] inline bool member_step(S& s, entity_properties* e, M& m, Op op) {
  using plain = std::remove_const_t<M>;
  using element = typename array_traits<plain>::element;
  constexpr bool primitive = std::is_arithmetic_v<element>;
  if (!s.start_member(e)) return false;
  bool ok = true;
  if constexpr (array_traits<plain>::is_array) {
    if (!s.start_consecutive(true, primitive)) return false;
    if constexpr (primitive) {
      ok = primitive_step(s, m[0], m.size(), op);
    } else {
      for (auto& el : m)
        if (!(ok = struct_step(s, el, e, op))) break;
    }
    if (!ok || !s.finish_consecutive()) return false;
  } else if constexpr (primitive) {
    ok = primitive_step(s, m, 1, op);
  } else {
    ok = struct_step(s, m, e, op);
  }
  return ok && s.finish_member(e);
}

// One out-of-line body per type, stream and operation, with every member's step inlined into
// it; a nested struct's members are walked by that struct's own body.
template <typename S, typename V, typename Op>
[[gnu::noinline, gnu::flatten]] bool walk(S& s, V& v, entity_properties* props, Op op) {
  using T = std::remove_const_t<V>;
  if (props == nullptr || !s.start_struct(*props)) return false;
  for (entity_properties* e = first_entity(props); e != nullptr; e = next_entity(e)) {
    if (!cdr_members<T>::visit(v, e->m_id, [&](auto& m) { return member_step(s, e, m, op); }))
      return false;
  }
  return s.finish_struct(*props);
}

}  // namespace detail

template <typename S, typename T, if_message<T> = true>
bool write(S& str, const T& instance, entity_properties* props) {
  return detail::walk(str, instance, props, detail::write_op{});
}

template <typename S, typename T, if_message<T> = true>
bool read(S& str, T& instance, entity_properties* props) {
  return detail::walk(str, instance, props, detail::read_op{});
}

// Advances over the encoding without touching the value: every message type has a fixed length.
template <typename S, typename T, if_message<T> = true>
bool move(S& str, const T& instance, entity_properties* props) {
  return detail::walk(str, instance, props, detail::move_op{});
}

namespace detail {

// The first call's part of get_type_props, kept out of line so that every later call stays a
// short pass over the presence marks.
template <typename T>
[[gnu::noinline, gnu::cold]] std::vector<entity_properties>& build_type_props(
    std::vector<entity_properties>& props, std::mutex& mtx, entity_properties*& props_end,
    std::atomic_bool& built) {
  std::lock_guard<std::mutex> lock(mtx);
  if (built.load(std::memory_order_relaxed)) {
    for (entity_properties* e = props.data(); e != props_end; ++e) e->is_present = false;
    return props;
  }

  props.clear();
  props.emplace_back(0, 0, false, bit_bound::bb_unset, extensibility::ext_final, true);
  const T probe{};
  for (uint32_t id = 0; id < cdr_members<T>::count; ++id) {
    cdr_members<T>::visit(probe, id, [&](auto& m) {
      using element =
          typename array_traits<std::remove_cv_t<std::remove_reference_t<decltype(m)>>>::element;
      props.emplace_back(1, id, false, get_bit_bound<element>(), extensibility::ext_final, false);
      if constexpr (cdr_members<element>::is_message)
        entity_properties::append_struct_contents(props, get_type_props<element>());
      return true;
    });
  }
  entity_properties::finish(props, key_endpoint());
  props_end = props.data() + props.size();
  built.store(true, std::memory_order_release);
  return props;
}

}  // namespace detail

// The calling thread's table for T: built on the thread's first call, afterwards returned with
// every presence mark cleared. Each thread owns its tables, so encoders never share a lock.
template <typename T>
std::vector<entity_properties>& get_type_props() {
  static_assert(cdr_members<T>::is_message, "not a message type");
  thread_local std::vector<entity_properties> props;
  thread_local std::mutex mtx;
  thread_local entity_properties* props_end = nullptr;
  thread_local std::atomic_bool built{false};

  if (!built.load(std::memory_order_relaxed))
    return detail::build_type_props<T>(props, mtx, props_end, built);
  for (entity_properties* e = props.data(); e != props_end; ++e) e->is_present = false;
  return props;
}

}  // namespace org::eclipse::cyclonedds::core::cdr
