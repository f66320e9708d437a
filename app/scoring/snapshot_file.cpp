// SPDX-License-Identifier: Apache-2.0
#include "scoring/snapshot_file.h"

#include <fcntl.h>
#include <odelix.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "project/engine.h"
#include "project/project_info.h"
#include "project/provisioning.h"
#include "project/store_sql.h"
#include "training/token_store.h"
#include "ui/atomic_file.h"

namespace tav {
namespace {

// Keeps the rows selected for one table and kind in a binary file, and takes them back only while
// the key still matches. SnapshotKey joins the database file's identity, the select and the
// model's version into one text; SaveSnapshotFile writes that text ahead of the arrays through
// Writer, and LoadSnapshotFile reads everything in the same order through Reader, comparing the
// key before it touches the arrays. Both feed each part but the closing sum to a Checksum. A load
// that fails returns false, so the caller can still read the rows from the database.
constexpr char kMagic[8] = {'T', 'A', 'V', 'R', 'O', 'W', 'S', '2'};
int gLoads = 0;

// FNV-1a over the file's bytes eight at a time (a byte at a time for a part's tail), so that a
// torn or damaged file is found out without a pass that costs as much as reading it. Writer and
// reader add the same parts in the same order, so they split the bytes alike.
class Checksum {
  public:
    // A part of 10 bytes takes one step for the first 8 and one for each of the last 2, so the
    // value depends on how the data is cut into parts, not on the bytes alone.
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        std::size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            hash_ = (hash_ ^ word) * kPrime;
        }
        for (; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * kPrime;
    }
    uint64_t Value() const { return hash_; }

  private:
    static constexpr uint64_t kPrime = 1099511628211ull;
    uint64_t hash_ = 14695981039346656037ull;
};

// The database file's device, inode and birth time: a database made again at the same place
// (a new project, an import) is another file, whose rows no kept file may stand for.
std::string FileIdentity(const std::string& path) {
    struct statx st {};
    // Without a birth time the identity is empty, which makes SnapshotKey return no key: device
    // and inode alone could match a new file that was given a freed inode.
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_INO | STATX_BTIME, &st) != 0 ||
        (st.stx_mask & STATX_BTIME) == 0) {
        return {};
    }
    char text[96];
    std::snprintf(text, sizeof text, "%u:%u:%llu:%lld.%09u", st.stx_dev_major, st.stx_dev_minor,
                  static_cast<unsigned long long>(st.stx_ino),
                  static_cast<long long>(st.stx_btime.tv_sec), st.stx_btime.tv_nsec);
    return text;
}

class Writer {
  public:
    explicit Writer(AtomicFile& file) : file_(file) {}
    void Put(const void* data, std::size_t size) {
        sum_.Add(data, size);
        file_.Write(data, size);
    }
    template <class T>
    void Put(const std::vector<T>& v) {
        const uint64_t n = v.size();
        Put(&n, sizeof n);
        Put(v.data(), n * sizeof(T));
    }
    void Put(const std::string& s) {
        const uint64_t n = s.size();
        Put(&n, sizeof n);
        Put(s.data(), n);
    }
    bool Finish() {
        // The sum goes straight to the file, past Put, because it must not count itself;
        // Reader::Finish fetches it with Raw for the same reason.
        const uint64_t sum = sum_.Value();
        file_.Write(&sum, sizeof sum);
        return file_.Commit();
    }

  private:
    AtomicFile& file_;
    Checksum sum_;
};

class Reader {
  public:
    explicit Reader(int fd) : fd_(fd) {}
    bool Get(void* data, std::size_t size) {
        if (!Raw(data, size)) return false;
        sum_.Add(data, size);
        return true;
    }
    template <class T>
    bool Get(std::vector<T>& v) {
        uint64_t n = 0;
        // The sum is checked only at the end of the file, so a length is still unproven here.
        // Bounding it before the resize also keeps n * sizeof(T) from overflowing: for 4-byte
        // elements n may be at most 2^34.
        if (!Get(&n, sizeof n) || n > kLargest / sizeof(T)) return false;
        v.resize(n);
        return Get(v.data(), n * sizeof(T));
    }
    bool Get(std::string& s) {
        uint64_t n = 0;
        if (!Get(&n, sizeof n) || n > kLargest) return false;
        s.resize(n);
        return Get(s.data(), n);
    }
    bool Finish() {
        uint64_t sum = 0;
        char extra = 0;
        // The last read must find the end of the file, so a file with bytes after its sum is
        // refused too.
        return Raw(&sum, sizeof sum) && sum == sum_.Value() && ::read(fd_, &extra, 1) == 0;
    }

  private:
    static constexpr uint64_t kLargest = uint64_t{1} << 36;
    bool Raw(void* data, std::size_t size) {
        char* p = static_cast<char*>(data);
        while (size > 0) {
            // One read may return fewer bytes than asked for, hence the loop; the end of the file
            // and an error both count as failure.
            const ssize_t n = ::read(fd_, p, size);
            if (n <= 0) return false;
            p += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }
    int fd_;
    Checksum sum_;
};

}  // namespace

std::string SnapshotPath(const std::string& table, int32_t kind) {
    // Database "a.db", table "run1" and kind 2 give "a.db.run1-2.rows".
    return DatabaseFile(gProject) + "." + table + "-" + std::to_string(kind) + ".rows";
}

std::string SnapshotKey(const std::string& table, int32_t kind, const std::string& select) {
    if (CurrentEngine() != Engine::Sqlite) return {};
    const std::string identity = FileIdentity(DatabaseFile(gProject));
    if (identity.empty()) return {};
    std::vector<std::string> version;
    SQL_ErrorClearAll();
    // Exactly one version row must come back; none or several give no key.
    if (!QueryTexts(ModelVersionTextSql(table, kind), 4096, version) || version.size() != 1) {
        // An old database without the version keeps nothing; the run reads as it always did.
        SQL_ErrorClearAll();
        return {};
    }
    return "file " + identity + "\nselect " + select + "\nmodel " + version[0] + "\n";
}

bool LoadSnapshotFile(const std::string& path, const std::string& key, ScoringRows& rows) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    Reader in(fd);
    char magic[sizeof kMagic];
    std::string stored;
    int32_t groups = 0;
    // The chain stops at the first mismatch, so a file with another magic or key costs no read of
    // the arrays.
    const bool head = in.Get(magic, sizeof magic) &&
                      std::memcmp(magic, kMagic, sizeof kMagic) == 0 && in.Get(stored) &&
                      stored == key && in.Get(&groups, sizeof groups) && groups >= 1 && groups <= 5;
    // When the head failed, groups may be 0 or out of range, so the constructor gets 1 instead;
    // this object is then thrown away.
    ScoringRows loaded(head ? groups : 1);
    const bool ok = head && in.Get(loaded.arena_) && in.Get(loaded.starts_) && in.Get(loaded.p_) &&
                    in.Get(loaded.order_) && in.Get(loaded.slots_) && in.Finish();
    ::close(fd);
    if (!ok || !loaded.Consistent()) return false;
    // Only here, after the sum and the index have passed, does the caller's object change.
    rows = std::move(loaded);
    ++gLoads;
    return true;
}

void SaveSnapshotFile(const std::string& path, const std::string& key, const ScoringRows& rows) {
    AtomicFile file(path);
    if (!file.Ok()) return;
    Writer out(file);
    const int32_t groups = rows.groups_;
    // The order and the types of these parts are the file's layout: LoadSnapshotFile must read
    // them just so, or the lengths and the sum no longer fit.
    out.Put(kMagic, sizeof kMagic);
    out.Put(key);
    out.Put(&groups, sizeof groups);
    out.Put(rows.arena_);
    out.Put(rows.starts_);
    out.Put(rows.p_);
    out.Put(rows.order_);
    out.Put(rows.slots_);
    out.Finish();
}

int SnapshotFileLoads() {
    return gLoads;
}

}  // namespace tav
