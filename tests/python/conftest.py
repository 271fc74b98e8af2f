"""Shared helpers for the module's tests.

Tests that construct interfaces open DDS entities, so they must run inside the private
loopback-only network namespace of scripts/netns-exec and always name the interface "lo".
"""
import socket
import time

import pytest

NETWORK_INTERFACE = "lo"


@pytest.fixture(scope="session")
def loopback_only():
    links = sorted(name for _, name in socket.if_nameindex())
    if links != ["lo"]:
        pytest.fail(f"DDS tests need a namespace with only lo (found {links}); "
                    "run them through scripts/netns-exec")


def wait_until(read, accept, timeout=10.0):
    """Polls `read()` until `accept(value)` holds; returns the last value either way.

    The bound is generous on purpose: it guards against hanging, not against slowness.
    """
    deadline = time.monotonic() + timeout
    value = read()
    while not accept(value) and time.monotonic() < deadline:
        time.sleep(0.01)
        value = read()
    return value
