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


def plot_file_record(plexhost, plugin, plotsim, work, path, name, options=()):
    """Plots the drawing through plexhost's plot dialog (with plexhost's further options) into a plot file, which
    plotsim (on $work/com/COM1) reads: the path of plotsim's JSON record of the cut."""
    plot_file = os.path.join(work, name + ".dat")
    script = os.path.join(work, name + ".script")
    with open(script, "w") as f:
        f.write(f'file "{plot_file}"\ndialog "Plexant Plot Dialog" click 9\n'
                'dialog "Plexant Plot Param Dialog" click 4\ndialog "Plexant Plot Dialog" click 11\n'
                'menu "Plexant Plot"\n')
    done = subprocess.run([plexhost, "--plugin", plugin, "--open", path, "--script", script, *options],
                          capture_output=True, text=True)
    assert done.returncode == 0, f"plexhost: exit {done.returncode}\n{done.stdout}{done.stderr}"
    link = os.path.join(work, "com", "COM1")
    record = os.path.join(work, name + ".json")
    simulator = start(plotsim, ["--model", "<kRovaSeries>", "--dialect", "korvel2", "--pty", "COM1", "--json", record],
                      link)
    with open(link, "wb") as line:
        line.write(open(plot_file, "rb").read())
    assert stop(simulator) == 0, simulator.stderr.read().decode()
    return record
