#!/usr/bin/env python3
"""The crossover points of the thread rule: the search in sequence and on N workers, beside
the plain pread of the same file on as many threads as cores, for each file size and each
core count (the process pinned with taskset to cores 0..C-1). Commands of one size and core
count run in interleaved rounds, in a fresh order each round, so the machine's drift falls on
all alike; each figure is the median wall time of one process (its start included).

usage: thread_crossover.py BUILD DATA [ROUNDS] [SIZES] [CORES] [QUERIES] [RANGE]
  BUILD: the bench build (build-bench); DATA: the folder of demo-SIZE.tel files;
  SIZES, CORES: comma lists (default 1,4,16,64,256,2048 and 1,2,4,8,14);
  QUERIES: comma list of rare, none, letter (default rare,none);
  RANGE: the workers' range size in bytes (default: the program's).
WORKERS (environment): the worker counts tried, a comma list (default 1,2,3,4,6,7,8,10,12,13,14).
Prints one Markdown row per size, core count and query."""
import os
import random
import statistics
import subprocess
import sys
import time

QUERIES = {"rare": "НОРБОЕВ", "none": "ПАХТАКОР", "letter": "А"}


def run(argv):
    start = time.perf_counter()
    subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return (time.perf_counter() - start) * 1000


def main():
    build, data = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 9
    sizes = (sys.argv[4] if len(sys.argv) > 4 else "1,4,16,64,256,2048").split(",")
    cores_list = [int(c) for c in (sys.argv[5] if len(sys.argv) > 5 else "1,2,4,8,14").split(",")]
    queries = (sys.argv[6] if len(sys.argv) > 6 else "rare,none").split(",")
    ranged = ["--range", sys.argv[7]] if len(sys.argv) > 7 else []
    search = os.path.join(build, "bench", "velmorin-search-threads")
    limit = os.path.join(build, "bench", "velmorin-read-limit")
    workers_tried = [int(n) for n in os.environ.get("WORKERS", "1,2,3,4,6,7,8,10,12,13,14").split(",")]
    print(f"load average before: {open('/proc/loadavg').read().split()[:3]}")
    print("| MiB | cores | query | auto | sequential | " + " | ".join(f"{n}w" for n in workers_tried)
          + " | best | limit (cores threads) | best ÷ limit |")
    print("|---:|---:|---|" + "---:|" * (len(workers_tried) + 5))
    for mb in sizes:
        path = os.path.join(data, f"demo-{mb}.tel")
        for cores in cores_list:
            pin = ["taskset", "-c", f"0-{cores - 1}"]
            commands = {("limit", q): pin + [limit, "--threads", str(cores), path] for q in queries[:1]}
            for q in queries:
                word = QUERIES[q]
                commands[("auto", q)] = pin + [search, path, word]
                commands[("seq", q)] = pin + [search, "--sequential", path, word]
                for n in workers_tried:
                    if n <= cores:
                        commands[(n, q)] = pin + [search, "--threads", str(n), "--from", "0", *ranged, path, word]
            times = {key: [] for key in commands}
            keys = list(commands)
            for argv in commands.values():  # warm-up
                run(argv)
            for _ in range(rounds):
                random.shuffle(keys)
                for key in keys:
                    times[key].append(run(commands[key]))
            med = {key: statistics.median(v) for key, v in times.items()}
            lim = med[("limit", queries[0])]
            for q in queries:
                cells = [f"{med[(n, q)]:.2f}" if (n, q) in med else "" for n in workers_tried]
                options = {"seq": med[("seq", q)], **{n: med[(n, q)] for n in workers_tried if (n, q) in med}}
                best = min(options, key=options.get)
                print(f"| {mb} | {cores} | {q} | {med[('auto', q)]:.2f} | {med[('seq', q)]:.2f} | "
                      + " | ".join(cells) + f" | {best} | {lim:.2f} | {options[best] / lim:.2f} |", flush=True)
    print(f"load average after: {open('/proc/loadavg').read().split()[:3]}")


if __name__ == "__main__":
    main()
