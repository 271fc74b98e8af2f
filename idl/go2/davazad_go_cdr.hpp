/*
 * Gives each message struct a cdr_members specialization that maps a numeric id to the member
 * itself, so code knowing only the id range 0 to count - 1 can reach every member. visit only
 * selects the member; the functor decides what to do with it, and its bool comes back unchanged,
 * so a false result can stop a walk. Nested structs and arrays are handed over whole, and nested
 * types are specialized before the types that contain them.
 */
#pragma once
// Member-id dispatch of the davazad_go message types for the CDR operations of idl/message_cdr.hpp:
// member id = position in declaration order.

#include <cstdint>

#include "idl/go2/MotorCmd_.hpp"
#include "idl/go2/BmsCmd_.hpp"
#include "idl/go2/LowCmd_.hpp"
#include "idl/go2/IMUState_.hpp"
#include "idl/go2/MotorState_.hpp"
#include "idl/go2/BmsState_.hpp"
#include "idl/go2/LowState_.hpp"
#include "idl/go2/WirelessController_.hpp"
#include "idl/go2/TimeSpec_.hpp"
#include "idl/go2/PathPoint_.hpp"
#include "idl/go2/SportModeState_.hpp"
#include "idl/message_cdr.hpp"

namespace org::eclipse::cyclonedds::core::cdr {

// MotorCmd_ has seven ids. For example, visit(v, 3, f) calls f(v.tau) and returns whatever f
// returns.
template <>
struct cdr_members<davazad_go::msg::dds_::MotorCmd_> {
  static constexpr bool is_message = true;
  // count must match the number of cases in visit. An id at or above it reaches the default case,
  // and f is not called.
  static constexpr uint32_t count = 7;
  // V is deduced from the argument, so a const message makes V const and f receives const
  // references; one table serves both reading and writing.
  template <class V, class F>
  static bool visit(V& v, uint32_t id, F&& f) {
    switch (id) {
      case 0:
        return f(v.mode);
      case 1:
        return f(v.q);
      case 2:
        return f(v.dq);
      case 3:
        return f(v.tau);
      case 4:
        return f(v.kp);
      case 5:
        return f(v.kd);
      case 6:
        return f(v.reserve);
      // Any id outside 0 to 6 calls nothing and reports success, so an extra id is passed over
      // rather than treated as a failure.
      default:
        return true;
    }
  }
};

// BmsCmd_ exposes off as id 0 and the three-byte reserve array as id 1, which is handed to f as
// one std::array.
template <>
struct cdr_members<davazad_go::msg::dds_::BmsCmd_> {
  static constexpr bool is_message = true;
  static constexpr uint32_t count = 2;
  template <class V, class F>
  static bool visit(V& v, uint32_t id, F&& f) {
    switch (id) {
      case 0:
        return f(v.off);
      case 1:
        return f(v.reserve);
      default:
        return true;
    }
  }
};

// LowCmd_'s fourteen ids follow its declaration order, which in a standard-layout struct is also
// rising offset, so walking ids 0 to 13 visits the image front to back.
template <>
struct cdr_members<davazad_go::msg::dds_::LowCmd_> {
  static constexpr bool is_message = true;
  static constexpr uint32_t count = 14;
  template <class V, class F>
  static bool visit(V& v, uint32_t id, F&& f) {
    switch (id) {
      case 0:
        return f(v.head);
      case 1:
        return f(v.level_flag);
      case 2:
        return f(v.frame_reserve);
      case 3:
        return f(v.sn);
      case 4:
        return f(v.version);
      case 5:
        return f(v.bandwidth);
      // id 6 hands f the whole array of twenty MotorCmd_, and id 7 the nested BmsCmd_; taking them
      // apart is left to f.
      case 6:
        return f(v.motor_cmd);
      case 7:
        return f(v.bms_cmd);
      case 8:
        return f(v.wireless_remote);
      case 9:
        return f(v.led);
      case 10:
        return f(v.fan);
      case 11:
        return f(v.gpio);
      case 12:
        return f(v.reserve);
      case 13:
        return f(v.crc);
      default:
        return true;
    }
  }
};

// IMUState_ is reached through five ids, from quaternion to temperature, and f receives each
// member with whatever type it has.
template <>
struct cdr_members<davazad_go::msg::dds_::IMUState_> {
  static constexpr bool is_message = true;
  static constexpr uint32_t count = 5;
  template <class V, class F>
  static bool visit(V& v, uint32_t id, F&& f) {
    switch (id) {
      case 0:
        return f(v.quaternion);
      case 1:
        return f(v.gyroscope);
      case 2:
        return f(v.accelerometer);
      case 3:
        return f(v.rpy);
      case 4:
        return f(v.temperature);
      default:
        return true;
    }
  }
};

// MotorState_'s eleven ids cover only named members, so its six padding bytes never pass through
// visit.
template <>
struct cdr_members<davazad_go::msg::dds_::MotorState_> {
  static constexpr bool is_message = true;
  static constexpr uint32_t count = 11;
  template <class V, class F>
  static bool visit(V& v, uint32_t id, F&& f) {
    switch (id) {
      case 0:
        return f(v.mode);
      case 1:
        return f(v.q);
      case 2:
        return f(v.dq);
      case 3:
        return f(v.ddq);
      case 4:
        return f(v.tau_est);
      case 5:
        return f(v.q_raw);
      case 6:
        return f(v.dq_raw);
      case 7:
        return f(v.ddq_raw);
      case 8:
        return f(v.temperature);
      case 9:
        return f(v.lost);
      case 10:
        return f(v.reserve);
      default:
        return true;
    }
  }
};

// BmsState_ ids 6 to 8 hand f arrays of 2, 2 and 15 elements rather than single values.
template <>
struct cdr_members<davazad_go::msg::dds_::BmsState_> {
  static constexpr bool is_message = true;
  static constexpr uint32_t count = 9;
  template <class V, class F>
  static bool visit(V& v, uint32_t id, F&& f) {
    switch (id) {
      case 0:
        return f(v.version_high);
      case 1:
        return f(v.version_low);
      case 2:
        return f(v.status);
      case 3:
        return f(v.soc);
      case 4:
        return f(v.current);
      case 5:
        return f(v.cycle);
      case 6:
        return f(v.bq_ntc);
      case 7:
        return f(v.mcu_ntc);
      case 8:
        return f(v.cell_vol);
      default:
        return true;
    }
  }
};

// LowState_ has the most ids, 22. Its nested imu_state, motor_state and bms_state come as ids 6, 7
// and 8, each passed whole.
template <>
struct cdr_members<davazad_go::msg::dds_::LowState_> {
  static constexpr bool is_message = true;
  static constexpr uint32_t count = 22;
  template <class V, class F>
  static bool visit(V& v, uint32_t id, F&& f) {
    switch (id) {
      case 0:
        return f(v.head);
      case 1:
        return f(v.level_flag);
      case 2:
        return f(v.frame_reserve);
      case 3:
        return f(v.sn);
      case 4:
        return f(v.version);
      case 5:
        return f(v.bandwidth);
      case 6:
        return f(v.imu_state);
      case 7:
        return f(v.motor_state);
      case 8:
        return f(v.bms_state);
      case 9:
        return f(v.foot_force);
      case 10:
        return f(v.foot_force_est);
      case 11:
        return f(v.tick);
      case 12:
        return f(v.wireless_remote);
      case 13:
        return f(v.bit_flag);
      case 14:
        return f(v.adc_reel);
      case 15:
        return f(v.temperature_ntc1);
      case 16:
        return f(v.temperature_ntc2);
      case 17:
        return f(v.power_v);
      case 18:
        return f(v.power_a);
      case 19:
        return f(v.fan_frequency);
      case 20:
        return f(v.reserve);
      case 21:
        return f(v.crc);
      // An id of 22 or more lands here and returns true without touching the sample.
      default:
        return true;
    }
  }
};

template <>
struct cdr_members<davazad_go::msg::dds_::WirelessController_> {
  static constexpr bool is_message = true;
  static constexpr uint32_t count = 5;
  template <class V, class F>
  static bool visit(V& v, uint32_t id, F&& f) {
    switch (id) {
      case 0:
        return f(v.lx);
      case 1:
        return f(v.ly);
      case 2:
        return f(v.rx);
      case 3:
        return f(v.ry);
      case 4:
        return f(v.keys);
      default:
        return true;
    }
  }
};

// TimeSpec_ has two ids, sec then nanosec, and appears nested as id 0 of SportModeState_.
template <>
struct cdr_members<davazad_go::msg::dds_::TimeSpec_> {
  static constexpr bool is_message = true;
  static constexpr uint32_t count = 2;
  template <class V, class F>
  static bool visit(V& v, uint32_t id, F&& f) {
    switch (id) {
      case 0:
        return f(v.sec);
      case 1:
        return f(v.nanosec);
      default:
        return true;
    }
  }
};

// PathPoint_ maps its seven floats to ids 0 to 6. SportModeState_ holds ten of them, passed
// together at its id 15.
template <>
struct cdr_members<davazad_go::msg::dds_::PathPoint_> {
  static constexpr bool is_message = true;
  static constexpr uint32_t count = 7;
  template <class V, class F>
  static bool visit(V& v, uint32_t id, F&& f) {
    switch (id) {
      case 0:
        return f(v.t_from_start);
      case 1:
        return f(v.x);
      case 2:
        return f(v.y);
      case 3:
        return f(v.yaw);
      case 4:
        return f(v.vx);
      case 5:
        return f(v.vy);
      case 6:
        return f(v.vyaw);
      default:
        return true;
    }
  }
};

// SportModeState_ puts its nested stamp at id 0 and imu_state at id 2, with the ten-element
// path_point array last at id 15.
template <>
struct cdr_members<davazad_go::msg::dds_::SportModeState_> {
  static constexpr bool is_message = true;
  static constexpr uint32_t count = 16;
  template <class V, class F>
  static bool visit(V& v, uint32_t id, F&& f) {
    switch (id) {
      case 0:
        return f(v.stamp);
      case 1:
        return f(v.error_code);
      case 2:
        return f(v.imu_state);
      case 3:
        return f(v.mode);
      case 4:
        return f(v.progress);
      case 5:
        return f(v.gait_type);
      case 6:
        return f(v.foot_raise_height);
      case 7:
        return f(v.position);
      case 8:
        return f(v.body_height);
      case 9:
        return f(v.velocity);
      case 10:
        return f(v.yaw_speed);
      case 11:
        return f(v.range_obstacle);
      case 12:
        return f(v.foot_force);
      case 13:
        return f(v.foot_position_body);
      case 14:
        return f(v.foot_speed_body);
      case 15:
        return f(v.path_point);
      default:
        return true;
    }
  }
};

}  // namespace org::eclipse::cyclonedds::core::cdr
