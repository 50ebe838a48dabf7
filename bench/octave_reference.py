#!/usr/bin/python3
"""The third-octave bank over 11 octaves in scipy, beside the project's bank in the same run.

Usage: bench/octave_reference.py [BUILD_FOLDER]   (default build/release, an optimised tree built
with -DORV_BENCH=ON). Needs python3-scipy: scripts/install-deps scipy.

The band filters and the anti-alias filter come from the benchmark itself
(filter_bench --export-octave-tables), so both sides run the same filters: per octave, every band
through scipy.signal.sosfilt and the mean square of its output, then the signal halved with
scipy.signal.upfirdn (a polyphase filter that computes only the kept outputs). scipy takes the
whole signal in one call per octave and band, the form that costs it the least; the project's bank
works block by block as the instrument does. Both are timed in processor time; rounds alternate,
and each side is taken at its fastest.
"""

import json
import pathlib
import subprocess
import sys
import tempfile
import time

import numpy as np
from scipy import signal

RATE = 65536
BLOCK = 16384  # samples per block of the project's benchmark
SECONDS = 16
OCTAVES = 11
ROUNDS = 3
GOAL = 10.0


def test_signal(n):
    i = np.arange(n)
    return np.sin(2.0 * np.pi * 1234.5 * i / RATE) + 0.25 * np.sin(0.37 * i)


def scipy_bank(x, fir, sections):
    levels = []
    for octave in range(OCTAVES):
        if octave > 0:
            x = signal.upfirdn(fir, x, down=2)[: len(x) // 2]
        for sos in reversed(sections):  # the highest band of the octave first, as the bank goes
            y = signal.sosfilt(sos, x)
            levels.append(np.sqrt(np.mean(y * y)))
    return levels


def scipy_seconds_per_block(fir, sections):
    x = test_signal(RATE * SECONDS)
    start = time.process_time()
    scipy_bank(x, fir, sections)
    return (time.process_time() - start) / (len(x) / BLOCK)


def project_seconds_per_block(bench, folder):
    out = pathlib.Path(folder) / "project.json"
    subprocess.run(
        [bench, "--benchmark_filter=^thirdOctaveBank/", f"--benchmark_out={out}", "--benchmark_out_format=json"],
        check=True,
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
    )
    units = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    for run in json.loads(out.read_text())["benchmarks"]:
        if run.get("aggregate_name") == "min":
            return run["cpu_time"] * units[run["time_unit"]]
    raise RuntimeError("the benchmark reported no fastest repetition")


def main():
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build/release")
    bench = build / "bench" / "filter_bench"
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([bench, f"--export-octave-tables={folder}"], check=True)
        fir = np.loadtxt(pathlib.Path(folder) / "antialias_fir.txt")
        bands = np.atleast_2d(np.loadtxt(pathlib.Path(folder) / "third_octave_bands.txt"))
        sections = [row[1:].reshape(5, 6) for row in bands]
        ours, theirs = [], []
        for _ in range(ROUNDS):
            ours.append(project_seconds_per_block(bench, folder))
            theirs.append(scipy_seconds_per_block(fir, sections))
    project, reference = min(ours), min(theirs)
    ratio = reference / project
    print(f"third-octave bank, 11 octaves, per {BLOCK} samples at {RATE} Hz (fastest of {ROUNDS} rounds):")
    print(f"  project {project * 1e6:10.1f} us   ({BLOCK / RATE / project:7.0f} times real time)")
    print(f"  scipy   {reference * 1e6:10.1f} us   ({BLOCK / RATE / reference:7.0f} times real time)")
    print(f"  scipy / project {ratio:6.2f}   goal at least {GOAL:.0f}: {'met' if ratio >= GOAL else 'NOT met'}")


if __name__ == "__main__":
    main()
