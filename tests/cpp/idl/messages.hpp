#pragma once
// Every message struct of both families, for the layout tests.

#include <gtest/gtest.h>

#include "idl/go2/BmsCmd_.hpp"
#include "idl/go2/BmsState_.hpp"
#include "idl/go2/IMUState_.hpp"
#include "idl/go2/LowCmd_.hpp"
#include "idl/go2/LowState_.hpp"
#include "idl/go2/MotorCmd_.hpp"
#include "idl/go2/MotorState_.hpp"
#include "idl/go2/PathPoint_.hpp"
#include "idl/go2/SportModeState_.hpp"
#include "idl/go2/TimeSpec_.hpp"
#include "idl/go2/WirelessController_.hpp"
#include "idl/hg/IMUState_.hpp"
#include "idl/hg/LowCmd_.hpp"
#include "idl/hg/LowState_.hpp"
#include "idl/hg/MotorCmd_.hpp"
#include "idl/hg/MotorState_.hpp"

namespace go = davazad_go::msg::dds_;
namespace hg = davazad_hg::msg::dds_;

using AllMessageTypes =
    ::testing::Types<go::MotorCmd_, go::BmsCmd_, go::LowCmd_, go::IMUState_, go::MotorState_,
                     go::BmsState_, go::LowState_, go::WirelessController_, go::TimeSpec_,
                     go::PathPoint_, go::SportModeState_, hg::MotorCmd_, hg::LowCmd_, hg::IMUState_,
                     hg::MotorState_, hg::LowState_>;
