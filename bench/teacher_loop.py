#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# The teacher's loop benchmark: a simulated teacher, who answers every essay with its true
# group, grades batches of essays chosen by `tavolin-cli next` (margin, entropy, diverse) or at
# random, on the Spam Assassin corpus (scripts/fetch-corpus.sh). Each run starts from 20 essays
# per group drawn by its seed, with a stratified pool of unscored training essays; after every
# batch the trial essays are scored. The figure is how many essays were hand-scored when the
# trial accuracy first reached 95 % of the accuracy of training on the whole pool, the mean over
# the seeds (a run that never reaches it counts as the whole pool).
#
# Usage: python3 bench/teacher_loop.py [--cli PATH] [--pool N] [--seeds K] [--batch B]
#                                      [--strategies margin,entropy,diverse,random]
import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

GROUPS = ["1-easy-ham", "2-hard-ham", "3-spam"]
START = 20


def run(cli, *args):
    done = subprocess.run([cli, *args], capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"tavolin-cli {' '.join(args)} failed ({done.returncode}): {done.stderr}")
    return done.stdout


def odbc_env(work):
    # A private ODBC configuration: the machine's own files are never touched.
    odbc = os.path.join(work, "odbc")
    os.makedirs(odbc)
    driver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so"
    with open(os.path.join(odbc, "odbcinst.ini"), "w") as f:
        f.write(f"[SQLite3]\nDescription=SQLite3\nDriver={driver}\nSetup={driver}\n")
    open(os.path.join(odbc, "user-odbc.ini"), "w").close()
    os.environ.update(ODBCSYSINI=odbc, ODBCINSTINI="odbcinst.ini",
                      ODBCINI=os.path.join(odbc, "user-odbc.ini"), HOME=odbc,
                      XDG_CONFIG_HOME=os.path.join(odbc, "config"),
                      TAVOLIN_SETTINGS_DIR=odbc)


def accuracy(cli, project):
    return json.loads(run(cli, "score", project, "trial", "--json"))["accuracy"]


def make_project(cli, root, corpus, train_sets, name):
    trains = []
    for g, files in zip(GROUPS, train_sets):
        folder = os.path.join(root, "train", g)
        os.makedirs(folder)
        for path in files:
            shutil.copy(path, folder)
        trains.append(folder)
    os.makedirs(os.path.join(root, "new"))
    project = os.path.join(root, name + ".tvl")
    run(cli, "new", project, "--groups", "3", "--train", ",".join(trains), "--trial",
        ",".join(os.path.join(corpus, "trial", g) for g in GROUPS),
        "--new", os.path.join(root, "new"))
    run(cli, "train", project, "words")
    return project


def one_run(cli, corpus, work, seed, strategy, pool_size, batch):
    rng = random.Random(seed)
    start, pool = [], []
    files = [sorted(os.listdir(os.path.join(corpus, "train", g))) for g in GROUPS]
    total = sum(len(f) for f in files)
    for g, names in enumerate(files):
        names = names[:]
        rng.shuffle(names)
        paths = [os.path.join(corpus, "train", GROUPS[g], n) for n in names]
        start.append(paths[:START])
        share = max(1, round(pool_size * len(names) / total))
        pool += [(p, g + 1) for p in paths[START:START + share]]
    root = os.path.join(work, f"{strategy}-{seed}")
    # The whole pool trained: the accuracy to reach 95 % of.
    full = make_project(cli, root + "-full", corpus,
                        [start[g] + [p for p, t in pool if t == g + 1] for g in range(3)],
                        f"full{seed}{strategy}")
    target = 0.95 * accuracy(cli, full)
    project = make_project(cli, root, corpus, start, f"loop{seed}{strategy}")
    new = os.path.join(root, "new")
    truth = {}
    for i, (path, g) in enumerate(pool):
        name = f"e{i:05d}.txt"
        shutil.copy(path, os.path.join(new, name))
        truth[os.path.join(new, name)] = g
    left = sorted(truth)
    rng.shuffle(left)
    graded = 0
    while left:
        if strategy == "random":
            chosen = left[:batch]
        else:
            listed = json.loads(run(cli, "next", project, new, "--strategy", strategy,
                                    "--count", str(batch), "--json"))
            chosen = [e["path"] for e in listed["essays"]]
        if not chosen:
            break
        for path in chosen:
            run(cli, "assign", project, path, str(truth[path]))
            left.remove(path)
        graded += len(chosen)
        if accuracy(cli, project) >= target:
            return graded, True
    return graded, False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", default="build/app/cli/tavolin-cli")
    parser.add_argument("--pool", type=int, default=1000)
    parser.add_argument("--seeds", type=int, default=5)
    parser.add_argument("--batch", type=int, default=10)
    parser.add_argument("--strategies", default="margin,entropy,diverse,random")
    args = parser.parse_args()
    cli = os.path.abspath(args.cli)
    corpus = subprocess.run(["bash", "scripts/fetch-corpus.sh"], capture_output=True,
                            text=True, check=True).stdout.strip().splitlines()[-1]
    work = tempfile.mkdtemp(prefix="tavolin-teacher-")
    try:
        odbc_env(work)
        print(f"Pool {args.pool} training essays, {START} per group to start, batches of "
              f"{args.batch}, {args.seeds} seeds; essays hand-scored to reach 95 % of the "
              "trial accuracy of training on the whole pool:")
        for strategy in args.strategies.split(","):
            counts = []
            for seed in range(1, args.seeds + 1):
                graded, reached = one_run(cli, corpus, work, seed, strategy, args.pool,
                                          args.batch)
                counts.append(graded)
                print(f"  {strategy} seed {seed}: {graded}{'' if reached else ' (not reached)'}",
                      file=sys.stderr, flush=True)
            print(f"| {strategy} | {sum(counts) / len(counts):.0f} | "
                  f"{min(counts)}-{max(counts)} |", flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
