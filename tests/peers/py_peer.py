"""An independent DDS peer for the robot message types, on the PyPI `cyclonedds` package.

The types are declared in peer_types.py from their definitions, not taken from the code under
test. Runs on domain 0 and only on the network interface "lo"; start it inside the same private
network namespace as the process it talks to. It bundles its own DDS library: run it as a separate
process, never import it next to the module under test.

    py_peer.py receive TYPE [--topic NAME] [--count N] [--timeout S]
        Prints every valid sample that arrives as one JSON object per line. Ends after N samples
        (exit 0) or when S seconds have passed (exit 0 without --count, 1 if fewer than N came).
    py_peer.py publish TYPE [--topic NAME] [--count N] [--timeout S] [--xcdr 1|2]
        Waits up to S seconds for a reader, then publishes the JSON objects read from standard
        input, one per line (members left out are zero), or N zero samples when standard input
        is empty, and waits until readers have acknowledged them.

TYPE is one of go2_lowcmd, go2_lowstate, wirelesscontroller, sportmodestate, hg_lowcmd,
hg_lowstate; the default topic is the one the robot uses for it.
"""

import argparse
import json
import sys
import time

from cyclonedds.core import Policy, Qos
from cyclonedds.domain import DomainParticipant
from cyclonedds.pub import DataWriter
from cyclonedds.sub import DataReader
from cyclonedds.topic import Topic

from peer_types import CLASSES, FLOATS, GO2, HG, SCHEMAS, use_loopback

TOPIC_TYPES = {
    "go2_lowcmd": (GO2 + "LowCmd_", "rt/lowcmd"),
    "go2_lowstate": (GO2 + "LowState_", "rt/lowstate"),
    "wirelesscontroller": (GO2 + "WirelessController_", "rt/wirelesscontroller"),
    "sportmodestate": (GO2 + "SportModeState_", "rt/odommodestate"),
    "hg_lowcmd": (HG + "LowCmd_", "rt/lowcmd"),
    "hg_lowstate": (HG + "LowState_", "rt/lowstate"),
}


def to_json(value, name):
    out = {}
    for member, kind, n in SCHEMAS[name]:
        v = getattr(value, member)
        conv = (lambda x: to_json(x, kind)) if kind in SCHEMAS else (lambda x: x)
        out[member] = [conv(x) for x in v] if n else conv(v)
    return out


def from_json(obj, name):
    value = CLASSES[name]()
    for member, kind, n in SCHEMAS[name]:
        if member not in obj:
            continue
        conv = (lambda x: from_json(x, kind)) if kind in SCHEMAS else (float if kind in FLOATS else int)
        v = obj[member]
        if n and len(v) != n:
            raise ValueError(f"{member}: {len(v)} elements, {n} expected")
        setattr(value, member, [conv(x) for x in v] if n else conv(v))
    return value


def receive(args, type_name, participant, topic):
    reader = DataReader(participant, topic, qos=Qos(Policy.Reliability.Reliable(0), Policy.History.KeepAll))
    got = 0
    end = time.monotonic() + args.timeout
    while time.monotonic() < end and (args.count is None or got < args.count):
        for sample in reader.take(N=64):
            if args.count is not None and got >= args.count:
                break
            print(json.dumps(to_json(sample, type_name)), flush=True)
            got += 1
        time.sleep(0.005)
    return 0 if args.count is None or got >= args.count else 1


def publish(args, type_name, participant, topic):
    representation = Policy.DataRepresentation(use_xcdrv2_representation=True) if args.xcdr == 2 \
        else Policy.DataRepresentation(use_cdrv0_representation=True)
    writer = DataWriter(participant, topic, qos=Qos(Policy.Reliability.Reliable(1), Policy.History.KeepAll,
                                                   representation))
    end = time.monotonic() + args.timeout
    while writer.get_matched_subscriptions() == [] and time.monotonic() < end:
        time.sleep(0.01)
    if writer.get_matched_subscriptions() == []:
        print("py_peer: no reader matched", file=sys.stderr)
        return 1
    samples = [from_json(json.loads(line), type_name) for line in sys.stdin if line.strip()]
    if not samples:
        samples = [CLASSES[type_name]() for _ in range(args.count or 1)]
    for sample in samples[:args.count] if args.count is not None else samples:
        writer.write(sample)
    writer.wait_for_acks(int(args.timeout * 1e9))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("mode", choices=["receive", "publish"])
    parser.add_argument("type", choices=sorted(TOPIC_TYPES))
    parser.add_argument("--topic")
    parser.add_argument("--count", type=int)
    parser.add_argument("--timeout", type=float, default=20.0)
    parser.add_argument("--xcdr", type=int, choices=[1, 2], default=1)
    args = parser.parse_args()
    type_name, default_topic = TOPIC_TYPES[args.type]
    use_loopback()
    participant = DomainParticipant(0)
    topic = Topic(participant, args.topic or default_topic, CLASSES[type_name])
    return (receive if args.mode == "receive" else publish)(args, type_name, participant, topic)


if __name__ == "__main__":
    sys.exit(main())
