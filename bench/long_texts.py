#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Writes the long-texts corpus of bench/run-all.sh: 160 essays of about 70 KB in four groups
(40 each) under DIR/g1..g4. Each essay mixes 300 common words, drawn with a lean towards its
group, with words that are rare across the corpus, so that an essay makes some 45,000 arguments
and the counts differ by group.

Usage: python3 bench/long_texts.py DIR"""
import os
import random
import sys

out = sys.argv[1]
random.seed(23)
letters = "abcdefghijklmnopqrstuvwxyz"
common = ["".join(random.choice(letters) for _ in range(random.randint(4, 8))) for _ in range(300)]
for g in range(1, 5):
    folder = os.path.join(out, f"g{g}")
    os.makedirs(folder, exist_ok=True)
    leaning = common[(g - 1) * 60:(g - 1) * 60 + 60]
    for e in range(40):
        words, size = [], 0
        while size < 70000:
            r = random.random()
            if r < 0.3:
                w = random.choice(leaning)
            elif r < 0.6:
                w = random.choice(common)
            else:
                w = "".join(random.choice(letters) for _ in range(random.randint(6, 10)))
            words.append(w)
            size += len(w) + 1
        with open(os.path.join(folder, f"e{e:02}.txt"), "w") as f:
            f.write(" ".join(words) + "\n")
