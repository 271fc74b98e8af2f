#pragma once
// Per-member bookkeeping that the CDR streams walk: one entry for a struct and one per member,
// with the tables of nested structs appended after the member that holds them.

#include <cstddef>
#include <cstdint>
#include <map>
#include <type_traits>
#include <vector>

namespace org::eclipse::cyclonedds::core::cdr {

enum class extensibility { ext_final, ext_appendable, ext_mutable };

// Width of a primitive in bytes; unset for anything that is not a primitive.
enum class bit_bound {
  bb_unset = 0,
  bb_8_bits = 1,
  bb_16_bits = 2,
  bb_32_bits = 4,
  bb_64_bits = 8
};

template <typename T>
constexpr bit_bound get_bit_bound() {
  if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
    switch (sizeof(T)) {
      case 1:
        return bit_bound::bb_8_bits;
      case 2:
        return bit_bound::bb_16_bits;
      case 4:
        return bit_bound::bb_32_bits;
      case 8:
        return bit_bound::bb_64_bits;
      default:
        return bit_bound::bb_unset;
    }
  } else {
    return bit_bound::bb_unset;
  }
}

// The key members of a type as a tree of member ids (a path per key).
struct key_endpoint : std::map<uint32_t, key_endpoint> {};

struct entity_properties {
  entity_properties(uint32_t depth_ = 0, uint32_t m_id_ = 0, bool is_optional_ = false,
                    bit_bound e_bb_ = bit_bound::bb_unset,
                    extensibility e_ext_ = extensibility::ext_final, bool must_understand_ = false)
      : depth(depth_),
        m_id(m_id_),
        is_optional(is_optional_),
        e_bb(e_bb_),
        e_ext(e_ext_),
        must_understand(must_understand_) {}

  uint32_t depth;
  uint32_t m_id;
  bool is_optional;
  bit_bound e_bb;
  extensibility e_ext;
  bool must_understand;
  bool is_key = false;
  bool is_present = false;  // set by the streams when they meet the member

  // Links set by finish(): the first member of the struct this entry describes (or holds),
  // and the next member on the same level.
  entity_properties* first_member = nullptr;
  entity_properties* next_on_level = nullptr;

  // Appends a nested type's member entries (its root left out) one level deeper.
  static void append_struct_contents(std::vector<entity_properties>& to,
                                     const std::vector<entity_properties>& nested) {
    for (size_t i = 1; i < nested.size(); ++i) {
      to.push_back(nested[i]);
      to.back().depth += 1;
    }
  }

  // Links the entries into their tree and marks the keys. The vector must not grow afterwards.
  static void finish(std::vector<entity_properties>& props, const key_endpoint& keys) {
    const size_t n = props.size();
    for (size_t i = 0; i < n; ++i) {
      entity_properties& e = props[i];
      e.first_member = (i + 1 < n && props[i + 1].depth == e.depth + 1) ? &props[i + 1] : nullptr;
      e.next_on_level = nullptr;
      for (size_t j = i + 1; j < n && props[j].depth >= e.depth; ++j) {
        if (props[j].depth == e.depth) {
          e.next_on_level = &props[j];
          break;
        }
      }
      e.is_key = false;
    }
    if (n != 0) mark_keys(props[0], keys);
  }

private:
  static void mark_keys(entity_properties& parent, const key_endpoint& keys) {
    for (entity_properties* m = parent.first_member; m; m = m->next_on_level) {
      auto it = keys.find(m->m_id);
      if (it == keys.end()) continue;
      m->is_key = true;
      mark_keys(*m, it->second);
    }
  }
};

inline entity_properties* first_entity(entity_properties* props) {
  return props ? props->first_member : nullptr;
}

inline entity_properties* next_entity(entity_properties* prop) {
  return prop ? prop->next_on_level : nullptr;
}

}  // namespace org::eclipse::cyclonedds::core::cdr
