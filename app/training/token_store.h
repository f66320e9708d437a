// SPDX-License-Identifier: Apache-2.0
// The token store: every statement that reads or changes the token tables, run on database 1,
// statement 1, with its SQL built in store_sql.cpp and the engines' differences beside it in
// store_dialect.cpp. Counts move in batches (many essays gathered in memory, then a few
// set-based statements) inside write transactions that one writer holds at a time. This header
// gathers the store's parts for the callers that use several of them.
#pragma once

#include "project/store_sql.h"
#include "training/batch_counts.h"
#include "training/calib_lookahead.h"
#include "training/snapshot_reads.h"
#include "training/store_queries.h"
#include "training/write_transaction.h"
