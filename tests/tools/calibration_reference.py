#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# The reference figures for the calibration test, from scikit-learn: reads lines
# "observed predicted p1 ... pn" and prints the Brier score over all groups (the sum of each
# group's one-against-the-rest brier_score_loss), then one line per non-empty bin of
# calibration_curve over the top probability: "mean_confidence share_right".
import sys

import numpy as np
from sklearn.calibration import calibration_curve
from sklearn.metrics import brier_score_loss

rows = [line.split() for line in open(sys.argv[1]) if line.strip()]
observed = np.array([int(r[0]) for r in rows])
predicted = np.array([int(r[1]) for r in rows])
p = np.array([[float(x) for x in r[2:]] for r in rows])
brier = sum(brier_score_loss((observed == g + 1).astype(int), p[:, g], pos_label=1)
            for g in range(p.shape[1]))
print(repr(float(brier)))
right, confidence = calibration_curve((predicted == observed).astype(int), p.max(axis=1),
                                      n_bins=10, strategy="uniform")
for c, r in zip(confidence, right):
    print(repr(float(c)), repr(float(r)))
