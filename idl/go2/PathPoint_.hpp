#pragma once
// One point of a planned path, nested in SportModeState_.

#include <cstring>
#include <type_traits>

namespace davazad_go::msg::dds_ {

struct PathPoint_ {
  float t_from_start;
  float x;
  float y;
  float yaw;
  float vx;
  float vy;
  float vyaw;

  PathPoint_() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
};

static_assert(std::is_trivially_copyable<PathPoint_>::value &&
                  std::is_standard_layout<PathPoint_>::value,
              "message image must be copyable as bytes");

}  // namespace davazad_go::msg::dds_
