"""Runs the demo: a simulated robot and a PD controller, as two processes talking over DDS.

Each process has its own DDS participant on the loopback interface "lo". This launcher starts
both, shows their once-a-second summaries, counts the CRC errors that either reports, stops
the robot once the controller is done, and exits non-zero if either side failed.
"""
import argparse
import signal
import subprocess
import sys
import threading
from pathlib import Path

HERE = Path(__file__).resolve().parent


def relay(name, proc, counts):
    for line in proc.stdout:
        line = line.rstrip("\n")
        if "CRC Error" in line:
            counts[name] += 1   # one counter per relay thread: no shared increments
        if line.startswith("[DEBUG]"):
            continue   # the robot side never commands, so its writer reports idle cycles
        if "tracking error" in line:
            line += f", {sum(counts.values())} CRC errors so far"
        print(f"[{name}] {line}", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--seconds", type=float, default=5.0, help="how long the controller drives")
    args = parser.parse_args()

    counts = {"robot": 0, "controller": 0}
    robot = subprocess.Popen([sys.executable, str(HERE / "sim_robot.py"), "--seconds", str(args.seconds + 30)],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    controller = subprocess.Popen([sys.executable, str(HERE / "pd_controller.py"), "--seconds", str(args.seconds)],
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    relays = [threading.Thread(target=relay, args=(name, proc, counts))
              for name, proc in (("robot", robot), ("controller", controller))]
    for t in relays:
        t.start()

    controller_rc = controller.wait()
    # SIGTERM, not SIGINT: a shell starts background commands with SIGINT ignored, and the
    # robot would inherit that; it installs its own SIGTERM handler.
    robot.send_signal(signal.SIGTERM)
    try:
        robot_rc = robot.wait(timeout=10)
    except subprocess.TimeoutExpired:
        robot.kill()
        robot_rc = robot.wait()
    for t in relays:
        t.join()

    crc_errors = sum(counts.values())
    print(f"demo: {crc_errors} CRC errors; controller exit {controller_rc}, robot exit {robot_rc}", flush=True)
    return 0 if controller_rc == 0 and robot_rc == 0 and crc_errors == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
