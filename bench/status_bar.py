#!/usr/bin/env python3
"""What a status bar costs: the one-shot "roamlet --status=json" beside a bare Qt Core start, and
"--status=json --follow" beside the running instance, against the simulated router on loopback.

Usage: bench/status_bar.py [build folder] [runs] [seconds]
  runs     one-shot calls per case (50 by default)
  seconds  how long each follow phase runs (60 by default); figures are scaled to an hour
"""
import os
import resource
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

build = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else "build")
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 50
seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 60
roamlet = os.path.join(build, "roamlet")
sim = os.path.join(build, "roamlet-routersim")
floor = os.path.join(build, "bench-minimal-core")
for exe in (roamlet, sim, floor):
    if not os.access(exe, os.X_OK):
        sys.exit(f"missing {exe}: build roamlet, roamlet-routersim and bench-minimal-core")

work = tempfile.mkdtemp()
env = dict(os.environ)
for name in ("DISPLAY", "WAYLAND_DISPLAY"):
    env.pop(name, None)
os.makedirs(f"{work}/runtime", mode=0o700)
os.makedirs(f"{work}/config/Roamlet")
env.update(XDG_RUNTIME_DIR=f"{work}/runtime", XDG_CONFIG_HOME=f"{work}/config",
           XDG_DATA_HOME=f"{work}/data", QT_QPA_PLATFORM="offscreen")
# The tray's default poll: every 10 s.
with open(f"{work}/config/Roamlet/Roamlet.ini", "w") as ini:
    ini.write("[TaskTray]\nUpdateSec=10\n")
started = []


def start(args, **kw):
    p = subprocess.Popen(args, env=env, **kw)
    started.append(p)
    return p


def stop(p):
    if p.poll() is None:
        p.terminate()
        p.wait()


def timed(args, n):
    """Median wall milliseconds and mean CPU milliseconds of n runs."""
    walls = []
    cpu0 = resource.getrusage(resource.RUSAGE_CHILDREN)
    for _ in range(n):
        t = time.perf_counter()
        subprocess.run(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        walls.append((time.perf_counter() - t) * 1000)
    cpu1 = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (cpu1.ru_utime + cpu1.ru_stime - cpu0.ru_utime - cpu0.ru_stime) * 1000 / n
    return statistics.median(walls), cpu, max(walls)


def proc_cost(pid):
    """CPU seconds and voluntary context switches (wake-ups) of a running process so far."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    cpu = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    with open(f"/proc/{pid}/status") as f:
        woke = next(int(l.split()[1]) for l in f if l.startswith("voluntary_ctxt_switches"))
    return cpu, woke


class SimLog:
    """The simulator's request log, counted as it comes."""

    def __init__(self, port_file):
        self.count = 0
        self.proc = start([sim, "--port", "0", "--port-file", port_file, "--log"],
                          stdout=subprocess.PIPE, text=True)
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        for _ in self.proc.stdout:
            self.count += 1


def wait_for(cond, limit=10):
    end = time.time() + limit
    while not cond():
        if time.time() > end:
            sys.exit("timed out waiting")
        time.sleep(0.05)


try:
    port_file = f"{work}/port"
    log = SimLog(port_file)
    wait_for(lambda: os.path.exists(port_file) and open(port_file).read().strip())
    env["ROAMLET_ROUTER"] = "127.0.0.1:" + open(port_file).read().strip()

    print(f"one-shot, {runs} runs each: median wall ms, mean CPU ms, worst wall ms")
    base = timed([floor], runs)
    print(f"  bare Qt Core start              {base[0]:7.1f} {base[1]:7.1f} {base[2]:7.1f}")
    alone = timed([roamlet, "--status=json"], runs)
    print(f"  --status=json, no instance      {alone[0]:7.1f} {alone[1]:7.1f} {alone[2]:7.1f}"
          f"   ratio {alone[0] / base[0]:.2f} wall, {alone[1] / max(base[1], 0.01):.2f} CPU")
    # A router that accepts and never answers.
    hung = socket.socket()
    hung.bind(("127.0.0.1", 0))
    hung.listen(64)
    saved = env["ROAMLET_ROUTER"]
    env["ROAMLET_ROUTER"] = "127.0.0.1:%d" % hung.getsockname()[1]
    h = timed([roamlet, "--status=json"], min(runs, 5))
    print(f"  --status=json, hung router      {h[0]:7.1f} {h[1]:7.1f} {h[2]:7.1f}   (limit 3000)")
    env["ROAMLET_ROUTER"] = saved
    hung.close()

    instance = start([roamlet])
    wait_for(lambda: any(n.endswith(".sock") for n in os.listdir(f"{work}/runtime")))
    time.sleep(1)
    beside = timed([roamlet, "--status=json"], runs)
    print(f"  --status=json, beside instance  {beside[0]:7.1f} {beside[1]:7.1f} {beside[2]:7.1f}"
          f"   ratio {beside[0] / base[0]:.2f} wall, {beside[1] / max(base[1], 0.01):.2f} CPU")

    hour = 3600 / seconds
    print(f"\nfollow, {seconds:.0f} s a phase, scaled to an hour (poll every 10 s)")
    before, c0, i0 = log.count, *proc_cost(instance.pid)
    time.sleep(seconds)
    inst_only = log.count - before
    c1, i1 = proc_cost(instance.pid)
    follower = start([roamlet, "--status=json", "--follow"], stdout=subprocess.DEVNULL)
    time.sleep(1)
    before, f0, w0 = log.count, *proc_cost(follower.pid)
    c2, i2 = proc_cost(instance.pid)
    time.sleep(seconds)
    with_follow = log.count - before
    f1, w1 = proc_cost(follower.pid)
    c3, i3 = proc_cost(instance.pid)
    print(f"  instance alone:        CPU {(c1 - c0) * hour:6.2f} s/h, wake-ups {(i1 - i0) * hour:7.0f}/h,"
          f" router requests {inst_only * hour:5.0f}/h")
    print(f"  instance, followed:    CPU {(c3 - c2) * hour:6.2f} s/h, wake-ups {(i3 - i2) * hour:7.0f}/h,"
          f" router requests {with_follow * hour:5.0f}/h")
    print(f"  follower beside it:    CPU {(f1 - f0) * hour:6.2f} s/h, wake-ups {(w1 - w0) * hour:7.0f}/h,"
          f" its own router requests {(with_follow - inst_only) * hour:5.0f}/h (the difference)")
    stop(instance)
    time.sleep(2)
    before, f2, w2 = log.count, *proc_cost(follower.pid)
    time.sleep(seconds)
    f3, w3 = proc_cost(follower.pid)
    print(f"  follower alone:        CPU {(f3 - f2) * hour:6.2f} s/h, wake-ups {(w3 - w2) * hour:7.0f}/h,"
          f" router requests {(log.count - before) * hour:5.0f}/h")
    stop(follower)
finally:
    for p in started:
        if p.poll() is None:
            p.send_signal(signal.SIGTERM)
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
    shutil.rmtree(work, ignore_errors=True)
