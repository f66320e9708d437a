// SPDX-License-Identifier: Apache-2.0
#include "training/known_filter.h"

#include "project/engine.h"
#include "project/store_sql.h"
#include "training/token_batch.h"
#include "training/token_store.h"

namespace tav {
namespace {

constexpr std::size_t kFirstCapacity = 1 << 16;
constexpr std::size_t kBitsPerToken = 10;
constexpr int kProbes = 7;  // with 10 bits a token: about 1 % claimed wrongly

// A table holding more tokens of the kind than this is not read into memory: reading it would
// cost more than the lookups of a run that adds a few essays to it.
constexpr double kMostTokensRead = 1000000;

// The probes' positions, from the two halves of the hash.
template <typename Visit>
bool Probe(const std::vector<uint64_t>& bits, uint64_t hash, Visit visit) {
    const uint64_t n = bits.size() * 64;
    const uint64_t a = hash, b = (hash >> 32) | (hash << 32) | 1;
    for (int i = 0; i < kProbes; ++i) {
        if (!visit((a + static_cast<uint64_t>(i) * b) % n)) return false;
    }
    return true;
}

}  // namespace

void KnownFilter::Clear() {
    layers_.clear();
}

void KnownFilter::Add(uint64_t hash) {
    if (layers_.empty() || layers_.back().count >= layers_.back().capacity) {
        Layer layer;
        layer.capacity = layers_.empty() ? kFirstCapacity : layers_.back().capacity * 2;
        layer.bits.assign(layer.capacity * kBitsPerToken / 64 + 1, 0);
        layers_.push_back(std::move(layer));
    }
    Layer& layer = layers_.back();
    Probe(layer.bits, hash, [&](uint64_t bit) {
        layer.bits[bit / 64] |= uint64_t{1} << (bit % 64);
        return true;
    });
    ++layer.count;
}

bool KnownFilter::MayHold(uint64_t hash) const {
    for (const Layer& layer : layers_) {
        if (Probe(layer.bits, hash,
                  [&](uint64_t bit) { return (layer.bits[bit / 64] >> (bit % 64) & 1) != 0; })) {
            return true;
        }
    }
    return false;
}

KnownFilter& KnownTokenCache::Of(const std::string& table) {
    return table == kUnstemmedTable ? unstemmed_ : stemmed_;
}

bool KnownTokenCache::Prepare() {
    usable_ = false;
    // Only SQLite's batches look tokens up; a server adds to known rows in the insert itself.
    if (tooMany_ || CurrentEngine() != Engine::Sqlite) return true;
    double writes = 0;
    if (QueryRow(WritesSql(), 1, &writes) != 1) return false;
    pending_ = static_cast<int64_t>(writes);
    // This batch's lock raised the counter by one: anything more is another writer's commit
    // (or this run's own batch that did not commit), whose tokens the filters may lack.
    if (committed_ < 0 || pending_ != committed_ + 1) {
        if (!Load(kUnstemmedTable, unstemmed_) || !Load(kStemmedTable, stemmed_)) return false;
        if (tooMany_) return true;
    }
    usable_ = true;
    return true;
}

bool KnownTokenCache::Load(const std::string& table, KnownFilter& filter) {
    filter.Clear();
    double size[2] = {};  // the tokens of the kind, the longest in bytes
    if (QueryRow(KindSizeSql(table, kind_), 2, size) < 0) return false;
    if (size[0] > kMostTokensRead) {
        tooMany_ = true;
        return true;
    }
    if (size[0] == 0) return true;
    return QueryEachText(KindTokensSql(table, kind_), static_cast<std::size_t>(size[1]),
                         [&](const std::string& token) { filter.Add(TokenHash(token)); });
}

}  // namespace tav
