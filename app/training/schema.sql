-- SPDX-License-Identifier: Apache-2.0
-- The token database of a project. The build turns this file into the template blank.db,
-- which provisioning copies for every new project.
-- Counts are REAL so that "/" divides as real numbers; every numeric column defaults to 0
-- because sums such as v1+v2+v3+v4+v5 and tests such as isphrase=1 must never meet a NULL.

CREATE TABLE run1 (
  Vocab TEXT NOT NULL,
  v1 REAL NOT NULL DEFAULT 0, v2 REAL NOT NULL DEFAULT 0, v3 REAL NOT NULL DEFAULT 0,
  v4 REAL NOT NULL DEFAULT 0, v5 REAL NOT NULL DEFAULT 0,
  w1 REAL NOT NULL DEFAULT 0, w2 REAL NOT NULL DEFAULT 0, w3 REAL NOT NULL DEFAULT 0,
  w4 REAL NOT NULL DEFAULT 0, w5 REAL NOT NULL DEFAULT 0,
  sum REAL NOT NULL DEFAULT 0,
  p1 REAL NOT NULL DEFAULT 0, p2 REAL NOT NULL DEFAULT 0, p3 REAL NOT NULL DEFAULT 0,
  p4 REAL NOT NULL DEFAULT 0, p5 REAL NOT NULL DEFAULT 0,
  entropy REAL NOT NULL DEFAULT 0,
  isword INTEGER NOT NULL DEFAULT 0,
  isphrase INTEGER NOT NULL DEFAULT 0,
  isarg INTEGER NOT NULL DEFAULT 0,
  isstop INTEGER NOT NULL DEFAULT 0,
  keep INTEGER NOT NULL DEFAULT 0
);
-- Every lookup names its tokens in an IN list and one kind (isword=1, isphrase=1 or isarg=1):
-- with the kinds in the index, a lookup of known tokens is answered from the index alone and
-- an update reads only the rows it changes. (Databases made with an index on Vocab alone get
-- this one when opened, store_upgrade.cpp.)
CREATE INDEX run1_token ON run1 (Vocab, isword, isphrase, isarg);

CREATE TABLE stem (
  Vocab TEXT NOT NULL,
  v1 REAL NOT NULL DEFAULT 0, v2 REAL NOT NULL DEFAULT 0, v3 REAL NOT NULL DEFAULT 0,
  v4 REAL NOT NULL DEFAULT 0, v5 REAL NOT NULL DEFAULT 0,
  w1 REAL NOT NULL DEFAULT 0, w2 REAL NOT NULL DEFAULT 0, w3 REAL NOT NULL DEFAULT 0,
  w4 REAL NOT NULL DEFAULT 0, w5 REAL NOT NULL DEFAULT 0,
  sum REAL NOT NULL DEFAULT 0,
  p1 REAL NOT NULL DEFAULT 0, p2 REAL NOT NULL DEFAULT 0, p3 REAL NOT NULL DEFAULT 0,
  p4 REAL NOT NULL DEFAULT 0, p5 REAL NOT NULL DEFAULT 0,
  entropy REAL NOT NULL DEFAULT 0,
  isword INTEGER NOT NULL DEFAULT 0,
  isphrase INTEGER NOT NULL DEFAULT 0,
  isarg INTEGER NOT NULL DEFAULT 0,
  isstop INTEGER NOT NULL DEFAULT 0,
  keep INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX stem_token ON stem (Vocab, isword, isphrase, isarg);

CREATE TABLE calib (
  filen TEXT NOT NULL,
  gr INTEGER NOT NULL DEFAULT 0,
  isinwords INTEGER NOT NULL DEFAULT 0,
  isinphrases INTEGER NOT NULL DEFAULT 0,
  isinargs INTEGER NOT NULL DEFAULT 0,
  -- SHA-256 of the essay's bytes when its words were counted; '' for essays trained before
  -- the column existed. Untraining refuses an essay whose bytes no longer match.
  digest TEXT NOT NULL DEFAULT ''
);
CREATE INDEX calib_filen ON calib (filen);

-- Exactly one row: trained essays per group. Only ever updated.
CREATE TABLE trainsize (
  g1 REAL NOT NULL DEFAULT 0, g2 REAL NOT NULL DEFAULT 0, g3 REAL NOT NULL DEFAULT 0,
  g4 REAL NOT NULL DEFAULT 0, g5 REAL NOT NULL DEFAULT 0
);
INSERT INTO trainsize (g1, g2, g3, g4, g5) VALUES (0, 0, 0, 0, 0);

-- Exactly one row: the model's version. Every write transaction first raises `writes` (the
-- row all writers change, so that two writers on different cluster nodes conflict at commit),
-- and a transaction that changes counts sets `counts` to the raised value: a counts version
-- that no later state of the counts can repeat. counts1..counts3 do the same for the words,
-- phrases and arguments alone, so that training one kind leaves the others' probabilities
-- current.
CREATE TABLE model (
  writes BIGINT NOT NULL DEFAULT 0,
  counts BIGINT NOT NULL DEFAULT 0,
  counts1 BIGINT NOT NULL DEFAULT 0,
  counts2 BIGINT NOT NULL DEFAULT 0,
  counts3 BIGINT NOT NULL DEFAULT 0
);
INSERT INTO model (writes, counts, counts1, counts2, counts3) VALUES (0, 0, 0, 0, 0);

-- What the stored probabilities of a token table's kind were last computed for: the kind's
-- counts version and a digest of every other input (groups, priors, essays, thresholds, model,
-- switches), with the vocabulary size they found. One row per table and kind.
CREATE TABLE probstamp (
  tbl TEXT NOT NULL,
  kind INTEGER NOT NULL DEFAULT 0,
  counts BIGINT NOT NULL DEFAULT 0,
  inputs TEXT NOT NULL DEFAULT '',
  vocabulary REAL NOT NULL DEFAULT 0
);
