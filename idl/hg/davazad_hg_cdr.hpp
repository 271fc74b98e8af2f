/*
 * Maps each member id of the five HG types to its member for the shared CDR walk. visit calls f on
 * that member and returns f's result. An id with no case returns true without calling f, so the
 * walk goes on and the table builder adds no entry for it. count bounds the ids the builder
 * probes, 0 through count minus 1.
 */
#pragma once
// Member-id dispatch of the davazad_hg message types for the CDR operations of idl/message_cdr.hpp:
// member id = position in declaration order.

#include <cstdint>

#include "idl/hg/MotorCmd_.hpp"
#include "idl/hg/LowCmd_.hpp"
#include "idl/hg/IMUState_.hpp"
#include "idl/hg/MotorState_.hpp"
#include "idl/hg/LowState_.hpp"
#include "idl/message_cdr.hpp"

namespace org::eclipse::cyclonedds::core::cdr {

template <>
struct cdr_members<davazad_hg::msg::dds_::MotorCmd_> {
  static constexpr bool is_message = true;
  // Seven ids, 0 to 6; any id past the cases adds nothing to the type's table.
  static constexpr uint32_t count = 7;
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
      default:
        // True rather than false, so an id the type lacks does not abort the whole encode.
        return true;
    }
  }
};

template <>
struct cdr_members<davazad_hg::msg::dds_::LowCmd_> {
  static constexpr bool is_message = true;
  static constexpr uint32_t count = 5;
  template <class V, class F>
  static bool visit(V& v, uint32_t id, F&& f) {
    switch (id) {
      case 0:
        return f(v.mode_pr);
      case 1:
        return f(v.mode_machine);
      case 2:
        // A 35-element array of structs: each element is walked by MotorCmd_'s own cases above.
        return f(v.motor_cmd);
      case 3:
        return f(v.reserve);
      case 4:
        return f(v.crc);
      default:
        return true;
    }
  }
};

template <>
struct cdr_members<davazad_hg::msg::dds_::IMUState_> {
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

template <>
struct cdr_members<davazad_hg::msg::dds_::MotorState_> {
  static constexpr bool is_message = true;
  static constexpr uint32_t count = 10;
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
        return f(v.temperature);
      case 6:
        return f(v.vol);
      case 7:
        return f(v.sensor);
      case 8:
        return f(v.motorstate);
      case 9:
        return f(v.reserve);
      default:
        return true;
    }
  }
};

template <>
struct cdr_members<davazad_hg::msg::dds_::LowState_> {
  static constexpr bool is_message = true;
  static constexpr uint32_t count = 9;
  template <class V, class F>
  static bool visit(V& v, uint32_t id, F&& f) {
    switch (id) {
      case 0:
        // Two uint32_t encoded as one consecutive primitive block.
        return f(v.version);
      case 1:
        return f(v.mode_pr);
      case 2:
        return f(v.mode_machine);
      case 3:
        return f(v.tick);
      case 4:
        // A nested message whose table entries come from get_type_props<IMUState_>, which needs
        // the IMUState_ specialization above.
        return f(v.imu_state);
      case 5:
        return f(v.motor_state);
      case 6:
        return f(v.wireless_remote);
      case 7:
        return f(v.reserve);
      case 8:
        return f(v.crc);
      default:
        return true;
    }
  }
};

}  // namespace org::eclipse::cyclonedds::core::cdr
