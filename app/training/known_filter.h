// SPDX-License-Identifier: Apache-2.0
// Which tokens of one kind a token table may already hold, kept in memory by a training run so
// that a batch's new tokens (most of a pair or argument batch) need no lookup in the database.
// A filter answers "certainly not there" or "perhaps": only the perhaps-tokens are looked up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tav {

// A set of token hashes that never forgets one and may claim a few it never saw (some 1 %),
// in about ten bits per token: layers of Bloom filters, each new layer twice the last.
class KnownFilter {
  public:
    void Clear();
    void Add(uint64_t hash);
    // False only when the hash was never added.
    bool MayHold(uint64_t hash) const;

  private:
    struct Layer {
        std::vector<uint64_t> bits;
        std::size_t capacity = 0;
        std::size_t count = 0;
    };
    std::vector<Layer> layers_;
};

// The filters of a training run for the kind in both token tables, and whether they still hold
// every token the tables hold: they do while no other writer has committed since this run's
// last batch, which the model's write counter tells (every write transaction raises it by one).
class KnownTokenCache {
  public:
    explicit KnownTokenCache(int32_t kind) : kind_(kind) {}

    // Inside a batch's write transaction, after the writer lock: reads the tables' tokens of the
    // kind again unless the filters are current. False when the database failed. Without
    // Usable() afterwards the batch looks every token up.
    bool Prepare();
    // After the batch committed: the filters, with what it inserted, hold the tables again.
    void Committed() { committed_ = pending_; }
    // A batch that did not commit leaves the filters in doubt until the next Prepare.
    void Abandoned() { committed_ = -1; }

    bool Usable() const { return usable_; }
    // The filter of run1 or stem.
    KnownFilter& Of(const std::string& table);

  private:
    bool Load(const std::string& table, KnownFilter& filter);

    int32_t kind_;
    KnownFilter unstemmed_, stemmed_;
    bool usable_ = false;
    bool tooMany_ = false;    // a table too large to read: every batch looks its tokens up
    int64_t committed_ = -1;  // the write counter as this run's last committed batch left it
    int64_t pending_ = -1;    // the write counter of the open batch
};

}  // namespace tav
