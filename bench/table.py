#!/usr/bin/env python3
"""Prints the benchmark table (Markdown) from hyperfine's JSON, the command names and peak RSS."""
import json
import sys


def medians(results_path, names_path):
    """Median ms of each row, keyed by its (query, tool, size) name, in the order run."""
    results = json.load(open(results_path))["results"]
    names = [tuple(line.rstrip("\n").split("|")) for line in open(names_path, encoding="utf-8")]
    return {name: result["median"] * 1000 for result, name in zip(results, names)}


def pairs(results_path, names_path):
    """The search beside the sequential scan, per query."""
    median = medians(results_path, names_path)
    print("| query | auto ms | sequential ms | × sequential | 2 threads forced ms | × sequential |")
    print("|---|---:|---:|---:|---:|---:|")
    for (query, tool, mb), ms in median.items():
        if tool != "auto":
            continue
        seq = median[(query, "sequential", mb)]
        two = median.get((query, "2 threads", mb))
        forced = f"{two:.1f} | {two / seq:.2f}" if two else " | "
        print(f"| {query} | {ms:.1f} | {seq:.1f} | {ms / seq:.2f} | {forced} |")
    for (query, tool, mb), ms in median.items():
        if query == "limit":
            print(f"| limit: {tool} | {ms:.1f} | | |")


def scaling(results_path, names_path):
    """Rows of queries, columns of thread counts."""
    median = medians(results_path, names_path)
    counts = list(dict.fromkeys(n for _, n, _ in median))
    print("| query | " + " | ".join(f"{n} threads" for n in counts) + " |")
    print("|---|" + "---:|" * len(counts))
    for query in dict.fromkeys(q for q, _, _ in median):
        print(f"| {query} | " + " | ".join(f"{median[(query, n, '256')]:.1f}" for n in counts) + " |")


def over_limit(results_path, names_path):
    """velmorin-find pinned to C cores over the plain pread of the same file on C threads."""
    median = medians(results_path, names_path)
    print("| file | cores | query | ours ms | read limit ms | × read limit |")
    print("|---|---:|---|---:|---:|---:|")
    for (query, cores, mb), ms in median.items():
        if query == "limit":
            continue
        limit = median[("limit", cores, mb)]
        print(f"| {mb} MiB | {cores} | {query} | {ms:.1f} | {limit:.1f} | {ms / limit:.2f} |")


def main():
    if sys.argv[1] == "--over-limit":
        return over_limit(*sys.argv[2:4])
    if sys.argv[1] == "--pairs":
        return pairs(*sys.argv[2:4])
    if sys.argv[1] == "--scaling":
        return scaling(*sys.argv[2:4])
    results_path, names_path, rss_path, size256, size64, size128 = sys.argv[1:7]
    sizes = {"256": int(size256), "64": int(size64), "128": int(size128)}
    # Further files as LABEL=BYTES, for rows whose size column is LABEL.
    for arg in sys.argv[7:]:
        label, size = arg.split("=")
        sizes[label] = int(size)
    results = json.load(open(results_path))["results"]
    names = [line.rstrip("\n").split("|") for line in open(names_path, encoding="utf-8")]
    rss = {}
    for line in open(rss_path):
        index, kb = line.split("\t")
        rss[int(index)] = int(kb) if kb.strip().isdigit() else None
    median = {}
    rows = []
    for i, (result, (query, tool, mb)) in enumerate(zip(results, names)):
        ms = result["median"] * 1000
        median[(query, tool, mb)] = ms
        rows.append((query, tool, mb, ms, rss.get(i)))

    # A stage of its own (the similar rows) reads no limit: its ratio columns stay empty.
    limit = median.get(("limit", "read 1 MiB", "256"))
    parallel = next((ms for (q, t, mb), ms in median.items() if q == "limit" and t.endswith("threads") and mb == "256"),
                    None)

    def over(ms, base):
        return f"{ms / base:.2f}" if base else ""
    print("| query | command | median ms | GB/s | × ripgrep | × limit | × threads' limit | × sequential | peak RSS MB |")
    print("|---|---|---:|---:|---:|---:|---:|---:|---:|")
    for query, tool, mb, ms, kb in rows:
        if mb != "256":
            continue
        gbs = sizes[mb] / (ms / 1000) / 1e9
        rg = median.get((query, "rg", mb))
        vs_rg = f"{ms / rg:.2f}" if rg else ""
        seq = median.get((query, "sequential", mb)) if tool == "auto" else None
        vs_seq = f"{ms / seq:.2f}" if seq else ""
        peak = f"{kb / 1024:.1f}" if kb else ""
        print(f"| {query} | {tool} | {ms:.1f} | {gbs:.2f} | {vs_rg} | {over(ms, limit)} | {over(ms, parallel)} | "
              f"{vs_seq} | {peak} |")

    print()
    print("velmorin-find at three sizes (median ms; in brackets, ms per 64 MiB):")
    print()
    print("| query | 64 MiB | 128 MiB | 256 MiB | 64 MiB auto | 64 MiB sequential |")
    print("|---|---:|---:|---:|---:|---:|")
    scaled = {q for q, tool, mb, _, _ in rows if mb == "64"}
    for query in dict.fromkeys(q for q, tool, _, _, _ in rows if tool in ("velmorin-find", "read 1 MiB") and q in scaled):
        tool = "read 1 MiB" if query == "limit" else "velmorin-find"
        cells = []
        for mb in ("64", "128", "256"):
            ms = median[(query, tool, mb)]
            cells.append(f"{ms:.1f} ({ms * 64 / int(mb):.1f})")
        for way in ("auto", "sequential"):
            other = median.get((query, way, "64"))
            cells.append(f"{other:.1f}" if other else "")
        print(f"| {query} | " + " | ".join(cells) + " |")

    others = [row for row in rows if row[2] not in ("64", "128", "256")]
    if others:
        print()
        print("Other files:")
        print()
        print("| query | command | file MB | median ms | GB/s | × limit (256 MiB) | × sequential | peak RSS MB |")
        print("|---|---|---:|---:|---:|---:|---:|---:|")
        for query, tool, mb, ms, kb in others:
            gbs = sizes[mb] / (ms / 1000) / 1e9
            per_byte_limit = limit / sizes["256"] if limit else None
            seq = median.get((query, "sequential", mb)) if tool == "auto" else None
            vs_seq = f"{ms / seq:.2f}" if seq else ""
            peak = f"{kb / 1024:.1f}" if kb else ""
            print(f"| {query} | {tool} | {sizes[mb] / 2**20:.1f} | {ms:.1f} | {gbs:.2f} | "
                  f"{over(ms, per_byte_limit and per_byte_limit * sizes[mb])} | {vs_seq} | {peak} |")


if __name__ == "__main__":
    main()
