#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
# The reference fits for the calibration map test, from scikit-learn: reads lines
# "observed p1 ... pn", fits each group's probability against membership of the group, and
# prints per group "isotonic" and the fitted value at each query point of the second file, then
# "platt A B" (P = 1 / (1 + exp(A * logit(p) + B)), as sklearn's sigmoid calibration fits it).
import sys

import numpy as np
from sklearn.calibration import _sigmoid_calibration
from sklearn.isotonic import IsotonicRegression

rows = [line.split() for line in open(sys.argv[1]) if line.strip()]
queries = [float(x) for x in open(sys.argv[2]).read().split()]
observed = np.array([int(r[0]) for r in rows])
p = np.array([[float(x) for x in r[1:]] for r in rows])
for g in range(p.shape[1]):
    y = (observed == g + 1).astype(float)
    iso = IsotonicRegression(out_of_bounds="clip").fit(p[:, g], y)
    print("isotonic", " ".join(repr(float(v)) for v in iso.predict(np.array(queries))))
    f = np.log(np.clip(p[:, g], 1e-12, 1 - 1e-12) / (1 - np.clip(p[:, g], 1e-12, 1 - 1e-12)))
    a, b = _sigmoid_calibration(f, y)
    print("platt", repr(float(a)), repr(float(b)))
