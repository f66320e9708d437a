#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Runs the command-line examples of the README, the guides under docs/, both manual pages and
the help page as they are written, each block in a folder of its own that holds the essay
folders the examples name, with tavolin-cli (the build's) first on PATH and the ODBC and
settings files private to the run. A block fails when any of its lines exits non-zero.

Blocks that reach a database server (--dsn, join, the server scripts) are left to
scripts/test-servers.sh, which starts the servers; blocks that call no tavolin-cli are the
scripts' own; blocks on the demo corpus (fetched by scripts/fetch-corpus.sh) are measurements,
run by hand or by the benchmarks.

Usage: doc_examples.py REPO_ROOT TAVOLIN_CLI"""
import html
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

ROOT, CLI = sys.argv[1], os.path.realpath(sys.argv[2])
SERVER_WORDS = ("--dsn", " join ", "start_postgres", "start_mariadb", "servers.sh", "cluster")
CORPUS_WORDS = (".cache/corpus",)

# Folder names the examples use, by the group their essays belong to (1 low, 2 high).
FOLDERS = {
    1: ["low", "good", "low-trial", "good-t", "good-trial", "incoming"],
    2: ["high", "poor", "high-trial", "poor-t", "poor-trial", "more-high"],
}
VOCABULARY = {
    1: "garden roses tulips soil spring bloom seeds water sunlight flowers hedge lawn".split(),
    2: "computer keyboard screen memory program software network mouse laptop cable".split(),
}
SHARED = "the a and with of is has this that very".split()


def essay(group, rng):
    words = [rng.choice(VOCABULARY[group]) if rng.random() < 0.6 else rng.choice(SHARED)
             for _ in range(60)]
    return " ".join(words) + ".\n"


def lay_out(folder):
    rng = random.Random(7)
    for group, names in FOLDERS.items():
        for name in names:
            os.makedirs(os.path.join(folder, name))
            for i in range(8):
                with open(os.path.join(folder, name, "e%d.txt" % i), "w") as f:
                    f.write(essay(group, rng))
    with open(os.path.join(folder, "essay.txt"), "w") as f:
        f.write(essay(1, rng))
    odbc = os.path.join(folder, ".odbc")
    os.makedirs(odbc)
    with open(os.path.join(odbc, "odbcinst.ini"), "w") as f:
        f.write("[SQLite3]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\n")
    for name in ("odbc.ini", "user-odbc.ini"):
        open(os.path.join(odbc, name), "w").close()
    bin_dir = os.path.join(folder, ".bin")
    os.makedirs(bin_dir)
    os.symlink(CLI, os.path.join(bin_dir, "tavolin-cli"))
    return {
        "HOME": folder,
        "XDG_CONFIG_HOME": os.path.join(folder, ".config"),
        "ODBCSYSINI": odbc,
        "ODBCINSTINI": "odbcinst.ini",
        "ODBCINI": os.path.join(odbc, "user-odbc.ini"),
        "TMPDIR": folder,
        "PATH": bin_dir + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"),
        "QT_QPA_PLATFORM": "offscreen",
    }


def markdown_blocks(path):
    blocks, block, fence = [], None, None
    for line in open(path, encoding="utf-8"):
        stripped = line.strip()
        if block is None and stripped.startswith("```"):
            fence, block = stripped[3:], []
        elif block is not None and stripped == "```":
            if fence == "sh":
                blocks.append(block)
            block = None
        elif block is not None:
            block.append(line.rstrip("\n"))
    return blocks


def manual_blocks(path):
    blocks, block = [], None
    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\n")
        if line == ".nf":
            block = []
        elif line == ".fi" and block is not None:
            blocks.append([l.replace("\\-", "-").replace("\\(aq", "'") for l in block])
            block = None
        elif block is not None:
            block.append(line)
    return blocks


def page_blocks(path):
    text = open(path, encoding="utf-8").read()
    return [html.unescape(b).strip("\n").split("\n") for b in re.findall(r"<pre>(.*?)</pre>", text, re.S)]


def runs_cli(block):
    return any(re.match(r"\s*(build/app/cli/)?tavolin-cli ", l) for l in block)


def main():
    sources = [os.path.join(ROOT, "README.md")]
    sources += sorted(os.path.join(ROOT, "docs", f) for f in os.listdir(os.path.join(ROOT, "docs"))
                      if f.endswith(".md"))
    blocks = []
    for path in sources:
        blocks += [(path, b) for b in markdown_blocks(path)]
    for page in ("tavolin-cli.1", "tavolin.1"):
        path = os.path.join(ROOT, "app", "resources", page)
        blocks += [(path, b) for b in manual_blocks(path)]
    path = os.path.join(ROOT, "app", "resources", "tavolin.html")
    blocks += [(path, b) for b in page_blocks(path)]

    ran = failed = 0
    for path, block in blocks:
        text = "\n".join(block)
        if not runs_cli(block) or any(w in text for w in SERVER_WORDS + CORPUS_WORDS):
            continue
        folder = tempfile.mkdtemp(prefix="tavolin-doc-")
        try:
            env = lay_out(folder)
            # The build's program stands for the installed one, as written in the docs.
            script = "set -e\n" + text.replace("build/app/cli/tavolin-cli", "tavolin-cli") + "\n"
            done = subprocess.run(["bash", "-c", script], cwd=folder, env=env,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                  errors="replace", timeout=600)
            ran += 1
            if done.returncode != 0:
                failed += 1
                print("FAILED (%d): %s\n%s\n--- output:\n%s" %
                      (done.returncode, os.path.relpath(path, ROOT), text, done.stdout[-4000:]))
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    print("%d passed, %d failed" % (ran - failed, failed))
    return 1 if failed or ran == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
