"""Drives a G1 robot (29 motors, HG messages) toward a target pose with a PD command at 500 Hz.

It waits for the robot's first state, then every 2 ms reads the latest state and stores a
command whose position targets follow a slow sine around a standing pose, with the robot's
default gains. Once a second it prints the command and fresh-state rates, the odometry and
remote-controller values it receives, and the RMS tracking error.
"""
import argparse
import math
import sys
import time

import dravik_interface as di


def target_pose(n, t):
    return [0.2 * math.cos(0.5 * i) + 0.1 * math.sin(2.0 * math.pi * 0.5 * t + i) for i in range(n)]


def rms(a, b):
    return math.sqrt(sum((x - y) ** 2 for x, y in zip(a, b)) / len(a))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--seconds", type=float, default=5.0, help="how long to drive the robot")
    parser.add_argument("--wait", type=float, default=15.0, help="how long to wait for the robot")
    args = parser.parse_args()

    ctrl = di.DravikInterface.create_g1("lo")
    n = ctrl.get_num_motors()
    cmd = ctrl.create_zero_command()   # default gains, zero targets

    deadline = time.monotonic() + args.wait
    while ctrl.read_low_state().imu.quat[0] != 1.0:   # the robot's states carry a unit quaternion
        if time.monotonic() > deadline:
            print("controller: no state from the robot", flush=True)
            return 1
        time.sleep(0.01)

    period = 0.002
    start = next_cycle = last_report = time.monotonic()
    last_q, fresh, cycles, error = None, 0, 0, float("nan")
    while (now := time.monotonic()) - start < args.seconds:
        state = ctrl.read_low_state()
        q = state.motor.q
        if q != last_q:
            fresh += 1
            last_q = q
        targets = target_pose(n, now - start)
        error = rms(targets, q)
        cmd.q_target = targets
        ctrl.write_low_command(cmd)
        cycles += 1
        if now - last_report >= 1.0:
            span = now - last_report
            odom, pad = ctrl.read_odom_state(), ctrl.read_wireless_controller()
            print(f"controller: {cycles / span:6.1f} commands/s, {fresh / span:6.1f} new states/s, "
                  f"odometry x {odom.position[0]:.2f} m, stick lx {pad.lx:+.2f}, "
                  f"tracking error {error:.4f} rad RMS", flush=True)
            cycles, fresh, last_report = 0, 0, now
        next_cycle += period
        pause = next_cycle - time.monotonic()
        if pause > 0:
            time.sleep(pause)
        else:
            next_cycle = time.monotonic()
    print(f"controller: final tracking error {error:.4f} rad RMS", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
