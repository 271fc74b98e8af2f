"""Plays a G1 robot (29 motors, HG messages) for a controller, as a simulation bridge would.

Every step it reads the command that the controller sends, applies it to a simple motor
model (PD torque plus feed-forward into a damped inertia) and publishes the resulting low
state; remote-controller and odometry messages go out at a tenth of that rate. It runs until
interrupted (Ctrl-C, SIGINT or SIGTERM) or until --seconds have passed, printing one summary
a second.
"""
import argparse
import math
import signal
import sys
import time

import dravik_interface as di

INERTIA = 0.05      # kg m^2 per joint
FRICTION = 0.5      # N m s / rad
TAU_LIMIT = 80.0    # N m


def step_motors(q, dq, cmd, dt):
    """Advances every joint by one semi-implicit Euler step; returns the applied torques."""
    taus = []
    for i in range(len(q)):
        tau = (cmd.kp[i] * (cmd.q_target[i] - q[i]) + cmd.kd[i] * (cmd.dq_target[i] - dq[i])
               + cmd.tau_ff[i])
        tau = max(-TAU_LIMIT, min(TAU_LIMIT, tau))
        dq[i] += (tau - FRICTION * dq[i]) / INERTIA * dt
        q[i] += dq[i] * dt
        taus.append(tau)
    return taus


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--rate", type=float, default=500.0, help="state messages per second")
    parser.add_argument("--seconds", type=float, default=30.0, help="stop after this long at most")
    args = parser.parse_args()
    signal.signal(signal.SIGTERM, signal.default_int_handler)

    robot = di.DravikInterface.create_g1("lo")
    n = robot.get_num_motors()
    dt = 1.0 / args.rate
    q = [0.3 * math.sin(i) for i in range(n)]   # a slumped start pose
    dq = [0.0] * n
    state = di.LowState(n)
    state.imu.quat = [1.0, 0.0, 0.0, 0.0]
    state.motor.voltage = [48.0] * n
    controller, odom = di.WirelessController(), di.OdomState()
    odom.quat = [1.0, 0.0, 0.0, 0.0]

    tick, last_cmd, fresh_cmds, steps = 0, None, 0, 0
    start = next_step = last_report = time.monotonic()
    try:
        while time.monotonic() - start < args.seconds:
            cmd = robot.read_incoming_command()
            snapshot = (cmd.q_target, cmd.kp, cmd.tau_ff)
            if snapshot != last_cmd:
                fresh_cmds += 1
                last_cmd = snapshot
            taus = step_motors(q, dq, cmd, dt)

            motor = state.motor
            motor.q, motor.dq, motor.tau_est = q, dq, taus
            motor.temperature = [30 + int(abs(t)) // 10 for t in taus]
            state.tick = tick
            robot.publish_low_state(state)
            if tick % 10 == 0:
                controller.lx = math.sin(tick * dt)
                robot.publish_wireless_controller(controller)
                odom.position = [0.1 * tick * dt, 0.0, 0.75]
                robot.publish_odom_state(odom)
            tick += 1
            steps += 1

            now = time.monotonic()
            if now - last_report >= 1.0:
                print(f"robot: {steps / (now - last_report):6.1f} states/s published, "
                      f"{fresh_cmds / (now - last_report):6.1f} new commands/s received", flush=True)
                steps, fresh_cmds, last_report = 0, 0, now
            next_step += dt
            pause = next_step - time.monotonic()
            if pause > 0:
                time.sleep(pause)
            else:
                next_step = time.monotonic()   # overran: do not try to catch up
    except KeyboardInterrupt:
        pass
    print(f"robot: stopped after {tick} steps", flush=True)


if __name__ == "__main__":
    sys.exit(main())
