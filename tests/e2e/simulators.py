"""The plotter simulator for the e2e scripts. The tests stop it once the plug-in is done, so its time-out and
linger only guard against a hang; it runs at a higher priority than the test where the system allows it, as the
plug-in waits about 1.5 s for each byte of an answer."""
import os
import signal
import subprocess
import time

GUARD = ["--timeout", "3600", "--linger", "3600000"]


def start(plotsim, args, link, env=None):
    """plotsim with the arguments, once its pty link is there (however long a busy machine takes to start it)."""
    simulator = subprocess.Popen([plotsim, *args, *GUARD], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    try:
        os.setpriority(os.PRIO_PROCESS, simulator.pid, -10)
    except OSError:
        pass
    while not os.path.exists(link) and simulator.poll() is None:
        time.sleep(0.05)
    assert os.path.exists(link), simulator.stderr.read().decode()
    return simulator


def stop(simulator):
    """Stops it (it reads what had come in first); its exit status."""
    if simulator.poll() is None:
        simulator.send_signal(signal.SIGTERM)
    return simulator.wait()
