#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# Writes a scoring log of N scored essays (5 groups; the machine agrees with the first human on
# about 70 % of them and is one point off on most of the rest) and a ratings file of a second
# human for every other essay, for the agreement benchmark. The same N gives the same files.
#
# Usage: agreement_log.py N LOG.csv RATINGS.csv
import random
import sys

n, log, ratings = int(sys.argv[1]), sys.argv[2], sys.argv[3]
rng = random.Random(20270105)
header = ('"file","what","group","pred_grp","prob_1","prob_2","prob_3","prob_4","prob_5",'
          '"Model","Stemmed","StopWords","CommonWords","Words","Phrases"\r\n')


def near(g):
    return g if rng.random() < 0.7 else max(1, min(5, g + rng.choice((-1, 1, -2, 1))))


with open(log, "w", newline="") as out, open(ratings, "w", newline="") as second:
    out.write(header)
    second.write("id,score\n")
    for i in range(n):
        human = rng.randint(1, 5)
        machine = near(human)
        p = [rng.random() ** 4 for _ in range(5)]
        p[machine - 1] += sum(p) + rng.random() * 3
        total = sum(p)
        p = ["%.7f" % (v / total) for v in p]
        name = "essay-%05d.txt" % i
        out.write('"%s","trial",%d,%d,%s,"Multinomial",0,1,1,1,0\r\n' % (name, human, machine,
                                                                         ",".join(p)))
        if i % 2 == 0:
            second.write("%s,%d\n" % (name, near(human)))
