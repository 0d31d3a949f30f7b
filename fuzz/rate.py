#!/usr/bin/env python3
"""Runs one fuzz target for a while and prints its inputs per CPU second.

The target runs in the foreground (no -jobs), so that its CPU time is this script's child's:
on a shared machine a rate per wall second says more about the other processes than about the
target. The corpus folder is copied first, so the run grows the copy and not the seeds.

inputs_per_cpu_second counts the whole run, the load of the corpus included (libFuzzer runs
every input of it once before it mutates any). after_load_inputs_per_cpu_second counts only
what follows the load (the line INITED): the inputs run since and the CPU time since.

    fuzz/rate.py build-fuzz/fuzz/fuzz_html /tmp/grown-html --seconds 600
"""
import argparse
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile


def cpu_seconds_of(pid):
    """The user and system time of a running process so far; None where /proc cannot tell."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    except (OSError, IndexError, ValueError):
        return None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("target", help="the fuzz target's binary")
    parser.add_argument("corpus", help="the corpus folder to start from (copied, left unchanged)")
    parser.add_argument("--seconds", type=int, default=600, help="how long the run takes (600)")
    parser.add_argument("--keep", help="a folder to leave the grown copy in (else it is removed)")
    parser.add_argument("--log", help="a file for the target's output (else it is dropped)")
    parser.add_argument("extra", nargs="*", help="further arguments for the target (after --)")
    args = parser.parse_intermixed_args()

    work = args.keep or tempfile.mkdtemp(prefix="fuzz-rate-")
    if args.keep and os.path.exists(work):
        sys.exit(f"rate.py: {work} exists")
    shutil.copytree(args.corpus, work, dirs_exist_ok=True)
    command = [args.target, f"-max_total_time={args.seconds}", "-print_final_stats=1", "-timeout=10",
               *args.extra, work]
    # Crash and timeout files go to a folder of their own, not to the caller's.
    artifacts = tempfile.mkdtemp(prefix="fuzz-rate-artifacts-")
    command.insert(1, f"-artifact_prefix={artifacts}/")
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                               errors="replace")
    lines = []
    loaded = None  # (inputs, CPU seconds) when the load ended
    for line in process.stderr:
        lines.append(line)
        if loaded is None:
            inited = re.match(r"#(\d+)\s+INITED", line)
            if inited:
                loaded = (int(inited.group(1)), cpu_seconds_of(process.pid))
    returncode = process.wait()
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    stderr = "".join(lines)
    if args.log:
        with open(args.log, "w") as log:
            log.write(stderr)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    units = re.search(r"stat::number_of_executed_units:\s*(\d+)", stderr)
    corpus = re.findall(r"#\d+\s+\w+\s+cov: (\d+) ft: (\d+) corp: (\d+)/(\S+)", stderr)
    if units is None or cpu <= 0:
        sys.stderr.write(stderr[-4000:])
        sys.exit(f"rate.py: the run gave no statistics (exit {returncode})")
    executed = int(units.group(1))
    print(f"target {os.path.basename(args.target)}")
    print(f"inputs {executed}")
    print(f"cpu_seconds {cpu:.1f}")
    print(f"inputs_per_cpu_second {executed / cpu:.1f}")
    if loaded is not None and loaded[1] is not None and cpu > loaded[1]:
        print(f"load_inputs {loaded[0]} load_cpu_seconds {loaded[1]:.1f}")
        print(f"after_load_inputs_per_cpu_second {(executed - loaded[0]) / (cpu - loaded[1]):.1f}")
    if corpus:
        cov, ft, count, size = corpus[-1]
        print(f"final cov {cov} ft {ft} corpus {count} inputs / {size}")
    if returncode != 0:
        print(f"exit {returncode}: findings in {artifacts}")
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
