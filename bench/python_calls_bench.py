"""Per-call cost of the interface's hot calls from Python, as ratios of a trivial call.

The baseline is get_num_motors() on the same object: one pybind11 method call that returns an
int. Each variant is timed in the same run (best of several repeats), on a 29-motor HG
interface on lo; run it inside scripts/netns-exec.
"""
import timeit

import dravik_interface as di

REPEATS = 7
NUMBER = 20000


def best_per_call(fn):
    return min(timeit.repeat(fn, number=NUMBER, repeat=REPEATS)) / NUMBER


def main():
    iface = di.DravikInterface.create_g1("lo")
    n = iface.get_num_motors()
    cmd = iface.create_zero_command()
    state = di.LowState(n)
    state.imu.quat = [1, 0, 0, 0]
    iface.publish_low_state(state)

    baseline = best_per_call(lambda: iface.get_num_motors())
    variants = {
        "read_low_state": iface.read_low_state,
        "write_low_command": lambda: iface.write_low_command(cmd),
        "publish_low_state": lambda: iface.publish_low_state(state),
    }
    print(f"python_calls/baseline (get_num_motors): {baseline * 1e9:.0f} ns per call")
    for name, fn in variants.items():
        t = best_per_call(fn)
        print(f"python_calls: {name} / baseline = {t / baseline:.1f}")


if __name__ == "__main__":
    main()
