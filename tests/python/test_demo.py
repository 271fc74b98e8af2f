"""The demo ends cleanly when started in the background from a script, where the shell has set
SIGINT to ignored for it and so for the robot it starts."""
import signal
import subprocess
import sys
from pathlib import Path

import pytest

from conftest import WAIT_LIMIT

pytestmark = pytest.mark.usefixtures("loopback_only")

DEMO = Path(__file__).resolve().parents[2] / "examples" / "run_demo.py"


def test_demo_started_with_sigint_ignored_ends_with_success():
    run = subprocess.run([sys.executable, str(DEMO), "--seconds", "1"], capture_output=True, text=True,
                         timeout=WAIT_LIMIT, preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_IGN))
    assert run.returncode == 0, run.stdout + run.stderr
    assert "robot exit 0" in run.stdout
