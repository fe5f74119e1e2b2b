#!/usr/bin/env python3
"""What the Python package costs beside the C++ library it binds:

- the whole demonstration's frames (autoplay, 19,257 frames) iterated from Python without
  drawing, against the C++ player stepping the same run a frame at a time
  (player_bench's DemonstrationThroughPlayer); the budget is 3 times;
- one frame's text and pictures from Python, against the same C++ calls
  (python_calls_bench); the budget is 1.5 times.

    cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_BENCH=ON \
      -DKX_PYTHON=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
    cmake --build build-bench --target kx_python player_bench python_calls_bench
    PYTHONPATH=build-bench/python /usr/bin/python3 bench/python_frames.py build-bench

Each figure is the best of several runs in three rounds of both sides, so that a busy
machine's stray delays stay out of either.
"""

import json
import subprocess
import sys
import time
from pathlib import Path

import kelvorantix as kx


def best(run, repeats):
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        run()
        times.append(time.perf_counter() - start)
    return min(times)


def demonstration_frames():
    con = kx.Console(start_clock=12 * 3600)
    count = 0
    for _ in kx.frames(kx.demonstration(autoplay=True), con):
        count += 1
    assert count == 19257, count


def per_call(call, calls=2000, repeats=7):
    def calling():
        for _ in range(calls):
            call()  # each result dropped at once, as the C++ loop drops its own
    return best(calling, repeats) / calls


def cpp_benchmarks(program, pattern):
    out = subprocess.run([program, f"--benchmark_filter={pattern}", "--benchmark_format=json",
                          "--benchmark_repetitions=5"], capture_output=True, text=True,
                         check=True).stdout
    figures = {}
    for run in json.loads(out)["benchmarks"]:
        if run.get("run_type") == "iteration":
            unit = {"ms": 1e-3, "us": 1e-6, "ns": 1e-9}[run["time_unit"]]
            name = run["run_name"]
            figures[name] = min(figures.get(name, float("inf")), run["real_time"] * unit)
    return figures


def best_of_each(rounds, measure):
    """The best figure of each name over rounds of measure(), so that both sides of a
    comparison meet the same spells of a shared machine's load."""
    figures = {}
    for _ in range(rounds):
        for name, value in measure().items():
            figures[name] = min(figures.get(name, float("inf")), value)
    return figures


def main(build):
    bench = Path(build) / "bench"
    con = kx.Console()
    kx.fill_it(con, random_back=True)
    frame = list(kx.frames(kx.delay, con, seconds=0))[-1]

    def measure():
        figures = cpp_benchmarks(bench / "player_bench", "DemonstrationThroughPlayer$")
        figures.update(cpp_benchmarks(bench / "python_calls_bench", "."))
        figures["frames"] = best(demonstration_frames, 5)
        figures["text"] = per_call(frame.text)
        figures["picture"] = per_call(frame.picture, 500)
        figures["display"] = per_call(lambda: frame.picture(kx.PictureAspect.DISPLAY), 500)
        return figures

    f = best_of_each(3, measure)
    rows = [("whole demonstration, frames", f["frames"], f["DemonstrationThroughPlayer"], 3.0),
            ("frame.text()", f["text"], f["FrameText"], 1.5),
            ("frame.picture()", f["picture"], f["FramePictureNative"], 1.5),
            ("frame.picture(DISPLAY)", f["display"], f["FramePictureDisplay"], 1.5)]
    print(f"{'':30} {'Python':>12} {'C++':>12} {'ratio':>6} {'budget':>6}")
    within = True
    for name, python, cpp, budget in rows:
        ratio = python / cpp
        within &= ratio <= budget
        print(f"{name:30} {python * 1e3:9.3f} ms {cpp * 1e3:9.3f} ms {ratio:6.2f} {budget:6.1f}")
    return 0 if within else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "build-bench"))
