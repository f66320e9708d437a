#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""How long tavolin-cli takes to end after Ctrl-C: a project of 1,200 essays (two groups, 300
training and 300 trial essays each, 250 words of a 1,500-word vocabulary per group) has its
words trained; then `train arguments` (large batches, minutes of work) and `score trial
--arguments` (a recomputation, then the model's rows read) are started again and again and sent
SIGINT after a spread of delays, each from a fresh copy of the project. Prints, per command,
the time from the signal to the exit (median and longest), the exit statuses and whether
anything reached standard output after the signal.

Usage: python3 bench/interrupt_latency.py build/app/cli/tavolin-cli"""
import os
import random
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

CLI = os.path.realpath(sys.argv[1])
work = tempfile.mkdtemp(prefix="tavolin-interrupt-")
rng = random.Random(7)
for g in (1, 2):
    for part in ("train", "trial"):
        folder = os.path.join(work, "big", "%s%d" % (part, g))
        os.makedirs(folder)
        for i in range(300):
            with open(os.path.join(folder, "e%d.txt" % i), "w") as f:
                f.write(" ".join("w%d" % (g * 1000 + rng.randrange(1500)) for _ in range(250)))
odbc = os.path.join(work, "odbc")
os.makedirs(odbc)
with open(os.path.join(odbc, "odbcinst.ini"), "w") as f:
    f.write("[SQLite3]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\n")
open(os.path.join(odbc, "odbc.ini"), "w").close()
env = dict(os.environ, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"), ODBCSYSINI=odbc,
           ODBCINSTINI="odbcinst.ini", ODBCINI=os.path.join(odbc, "odbc.ini"))
big = os.path.join(work, "big")
project = os.path.join(work, "p", "essays.tvl")
quiet = dict(stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, check=True)
subprocess.run([CLI, "new", project, "--groups", "2", "--train", big + "/train1," + big + "/train2",
                "--trial", big + "/trial1," + big + "/trial2"], **quiet)
subprocess.run([CLI, "train", project, "words"], **quiet)
words = os.path.join(work, "p.words")
shutil.copytree(os.path.join(work, "p"), words)
subprocess.run([CLI, "train", project, "arguments"], **quiet)
arguments = os.path.join(work, "p.arguments")
shutil.copytree(os.path.join(work, "p"), arguments)


def interrupted(copy, args, delay):
    shutil.rmtree(os.path.join(work, "p"))
    shutil.copytree(copy, os.path.join(work, "p"))
    out_path = os.path.join(work, "out.txt")
    with open(out_path, "wb") as out:
        run = subprocess.Popen([CLI] + args, stdout=out, stderr=subprocess.DEVNULL, env=env)
        time.sleep(delay)
        if run.poll() is not None:
            return None
        before = os.path.getsize(out_path)
        sent = time.monotonic()
        run.send_signal(signal.SIGINT)
        status = run.wait()
        took = time.monotonic() - sent
    return took, status, os.path.getsize(out_path) - before


for name, copy, args in (
        ("train arguments", words, ["train", project, "arguments"]),
        ("score trial --arguments", arguments, ["score", project, "trial", "--arguments"])):
    results = [r for d in (0.2, 0.5, 1, 1.5, 2, 2.5, 3, 4, 6, 10)
               if (r := interrupted(copy, args, d)) is not None]
    times = [r[0] for r in results]
    print("%-24s %2d signals: median %.3f s, longest %.3f s, statuses %s, bytes on stdout after "
          "the signal %d" % (name, len(results), statistics.median(times), max(times),
                             sorted({r[1] for r in results}), sum(r[2] for r in results)))
shutil.rmtree(work)
