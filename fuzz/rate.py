#!/usr/bin/env python3
"""Runs one fuzz target for a while and prints its inputs per CPU second.

The target runs in the foreground (no -jobs), so that its CPU time is this script's child's:
on a shared machine a rate per wall second says more about the other processes than about the
target. The corpus folder is copied first, so the run grows the copy and not the seeds.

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
    completed = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                               errors="replace")
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if args.log:
        with open(args.log, "w") as log:
            log.write(completed.stderr)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    units = re.search(r"stat::number_of_executed_units:\s*(\d+)", completed.stderr)
    corpus = re.findall(r"#\d+\s+\w+\s+cov: (\d+) ft: (\d+) corp: (\d+)/(\S+)", completed.stderr)
    if units is None or cpu <= 0:
        sys.stderr.write(completed.stderr[-4000:])
        sys.exit(f"rate.py: the run gave no statistics (exit {completed.returncode})")
    executed = int(units.group(1))
    print(f"target {os.path.basename(args.target)}")
    print(f"inputs {executed}")
    print(f"cpu_seconds {cpu:.1f}")
    print(f"inputs_per_cpu_second {executed / cpu:.1f}")
    if corpus:
        cov, ft, count, size = corpus[-1]
        print(f"final cov {cov} ft {ft} corpus {count} inputs / {size}")
    if completed.returncode != 0:
        print(f"exit {completed.returncode}: findings in {artifacts}")
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
