#!/usr/bin/env bash
# Measures the real program on the stand-in set and prints the figures:
#   1. start to the first presented frame (offscreen driver, no display), several runs;
#   2. the spread of the presented frames' intervals over ten seconds at the title (offscreen);
#   3. on an X display without a GPU (Xvfb, the renderer SDL picks there): peak memory at the
#      title and after a new game, the presented frames' intervals over ten seconds of play on the
#      new game's map (the busiest stand-in map, see bench_compositor), and the share of one core
#      the title screen takes.
# Usage: bash scripts/measure_program.sh [build folder]   (default: build)
# Needs python3, and Xvfb and xdotool for part 3 (scripts/deps.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build}"
BUILD="$(cd "$BUILD" && pwd)"
[ -x "$BUILD/mosscart" ] || { echo "no $BUILD/mosscart: build first" >&2; exit 1; }
exec python3 - "$BUILD" <<'PY'
import os, signal, statistics, subprocess, sys, tempfile, time, shutil

build = sys.argv[1]
work = tempfile.mkdtemp(prefix="mosscart_measure_")
game = os.path.join(work, "game")
os.makedirs(game)
subprocess.run([os.path.join(build, "tools", "standin", "mosscart_standin"), game], check=True,
               stdout=subprocess.DEVNULL)
shutil.copy2(os.path.join(build, "mosscart"), game)
prog = os.path.join(game, "mosscart")

def stamps(path):
    # Whole lines only: the program may be writing the last one.
    try:
        with open(path) as f:
            return [int(l) for l in f.read().split("\n")[:-1] if l.strip()]
    except FileNotFoundError:
        return []

def start(env_extra, log):
    env = dict(os.environ)
    env.update(env_extra)
    env["MOSSCART_PRESENT_LOG"] = log
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    env["XDG_RUNTIME_DIR"] = work  # a lock of its own, whatever else runs on the machine
    if os.path.exists(log):
        os.remove(log)
    t0 = time.monotonic_ns()
    p = subprocess.Popen([prog], cwd=game, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return p, t0

def wait_first(log, p, limit=10.0):
    end = time.time() + limit
    while time.time() < end:
        s = stamps(log)
        if s:
            return s[0]
        if p.poll() is not None:
            return None
        time.sleep(0.002)
    return None

def stop(p):
    if p.poll() is None:
        p.send_signal(signal.SIGTERM)
        try:
            p.wait(10)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()

def hwm_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")

def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

def intervals(s, seconds=10.0):
    # The last `seconds` of presents.
    if len(s) < 3:
        return None
    last = s[-1]
    s = [t for t in s if t >= last - int(seconds * 1e9)]
    d = [(b - a) / 1e6 for a, b in zip(s, s[1:])]
    return d

def report(name, d):
    if not d:
        print(f"  {name}: no frames")
        return
    mean = statistics.fmean(d)
    print(f"  {name}: {len(d)} intervals, mean {mean:.3f} ms ({1000 / mean:.2f} frames a second), "
          f"spread {statistics.pstdev(d):.3f} ms, min {min(d):.3f}, max {max(d):.3f}, "
          f"over 20 ms: {sum(1 for x in d if x > 20.0)}")

log = os.path.join(work, "presents.txt")
offscreen = {"SDL_VIDEODRIVER": "offscreen"}

print("1. start to the first presented frame (offscreen driver):")
times = []
for i in range(7):
    p, t0 = start(offscreen, log)
    first = wait_first(log, p)
    stop(p)
    if first is not None:
        times.append((first - t0) / 1e6)
if times:
    print(f"  {len(times)} runs: median {statistics.median(times):.1f} ms, best {min(times):.1f} ms, "
          f"worst {max(times):.1f} ms")

print("2. presented frames at the title for 11 s (offscreen driver):")
p, t0 = start(offscreen, log)
wait_first(log, p)
c0 = cpu_seconds(p.pid)
time.sleep(11)
c1 = cpu_seconds(p.pid)
stop(p)
report("title, last 10 s", intervals(stamps(log)))
print(f"  processor time: {(c1 - c0) / 11 * 100:.1f} % of one core")

xvfb = shutil.which("Xvfb")
xdotool = shutil.which("xdotool")
if not xvfb or not xdotool:
    print("3. skipped: Xvfb and xdotool are needed (scripts/deps.sh)")
    sys.exit(0)
display = ":%d" % (90 + os.getpid() % 50)
x = subprocess.Popen([xvfb, display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
time.sleep(1.0)
try:
    env = {"DISPLAY": display}
    env.pop("SDL_VIDEODRIVER", None)
    os.environ.pop("SDL_VIDEODRIVER", None)
    print(f"3. on an X display without a GPU (Xvfb {display}):")
    p, t0 = start(env, log)
    first = wait_first(log, p)
    if first is None:
        print("  the program showed no frame")
        stop(p)
        sys.exit(0)
    print(f"  start to the first presented frame: {(first - t0) / 1e6:.1f} ms")
    time.sleep(1.5)
    c0 = cpu_seconds(p.pid)
    time.sleep(10)
    c1 = cpu_seconds(p.pid)
    report("title, 10 s", intervals(stamps(log)))
    print(f"  title: {(c1 - c0) / 10 * 100:.1f} % of one core; peak memory so far {hwm_mb(p.pid):.1f} MB")
    xenv = dict(os.environ, DISPLAY=display)
    wid = subprocess.run([xdotool, "search", "--sync", "--pid", str(p.pid)], env=xenv, capture_output=True,
                         text=True).stdout.split()
    if wid:
        subprocess.run([xdotool, "windowfocus", "--sync", wid[-1]], env=xenv)
    for key in ("z", "z"):  # ITEM: the file select, then slot 0's new game
        subprocess.run([xdotool, "keydown", key], env=xenv)
        time.sleep(0.1)
        subprocess.run([xdotool, "keyup", key], env=xenv)
        time.sleep(0.8)
    time.sleep(2.0)
    mapped = os.path.exists(os.path.join(game, "data", "mapdata", "log.txt"))
    print(f"  after a new game ({'its map loaded' if mapped else 'NO map was loaded'}): peak memory "
          f"{hwm_mb(p.pid):.1f} MB")
    # The window by the clock: the frames presented from its start on, the new game's loading
    # (a few hundred milliseconds without a frame, just after the key) left before it.
    w0 = time.monotonic_ns()
    c0 = cpu_seconds(p.pid)
    time.sleep(10.5)
    c1 = cpu_seconds(p.pid)
    s = [t for t in stamps(log) if t >= w0]
    report("play on the first map, 10 s", intervals(s))
    print(f"  play: {(c1 - c0) / 10.5 * 100:.1f} % of one core")
    stop(p)
finally:
    x.terminate()
    x.wait()
    shutil.rmtree(work, ignore_errors=True)
PY
