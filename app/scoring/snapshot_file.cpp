// SPDX-License-Identifier: Apache-2.0
#include "scoring/snapshot_file.h"

#include <fcntl.h>
#include <odelix.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "project/engine.h"
#include "project/project_info.h"
#include "project/provisioning.h"
#include "project/store_sql.h"
#include "training/store_upgrade.h"
#include "training/token_store.h"
#include "ui/atomic_file.h"

namespace tav {
namespace {

constexpr char kMagic[8] = {'T', 'A', 'V', 'R', 'O', 'W', 'S', '2'};
int gLoads = 0;

// FNV-1a over the file's bytes eight at a time (a byte at a time for a part's tail), so that a
// torn or damaged file is found out without a pass that costs as much as reading it. Writer and
// reader add the same parts in the same order, so they split the bytes alike.
class Checksum {
  public:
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
        const uint64_t sum = sum_.Value();
        file_.Write(&sum, sizeof sum);
        return file_.Commit();
    }

  private:
    AtomicFile& file_;
    Checksum sum_;
};

// The file as mapped memory, walked part by part exactly as the writer wrote it. Every length
// is checked against the bytes that are left before anything is made of it, and the walk that
// checks the sum allocates nothing: a damaged or crafted file costs no more than its own size.
class Mapped {
  public:
    explicit Mapped(const std::string& path) {
        // Not blocking: a FIFO or device at the path is refused, never waited on.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) return;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            void* map =
                ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (map != MAP_FAILED) {
                data_ = static_cast<const unsigned char*>(map);
                size_ = static_cast<size_t>(st.st_size);
            }
        }
        ::close(fd);
    }
    ~Mapped() {
        if (data_) ::munmap(const_cast<unsigned char*>(data_), size_);
    }
    Mapped(const Mapped&) = delete;
    Mapped& operator=(const Mapped&) = delete;
    const unsigned char* Data() const { return data_; }
    size_t Size() const { return size_; }

  private:
    const unsigned char* data_ = nullptr;
    size_t size_ = 0;
};

// Reads the parts from the mapped bytes; with `sum` it adds them to the checksum as the
// writer did, and with `fill` false it only walks.
class Reader {
  public:
    Reader(const unsigned char* data, size_t size) : p_(data), left_(size) {}
    bool Bytes(void* out, size_t size) {
        if (size > left_) return false;
        sum_.Add(p_, size);
        if (out) std::memcpy(out, p_, size);
        p_ += size;
        left_ -= size;
        return true;
    }
    // A counted part: its length, then that many elements, which must fit in what is left.
    bool Length(size_t elementSize, uint64_t& n) {
        return Bytes(&n, sizeof n) && n <= left_ / elementSize;
    }
    template <class T>
    bool Get(std::vector<T>* v) {
        uint64_t n = 0;
        if (!Length(sizeof(T), n)) return false;
        if (v) v->resize(n);
        return Bytes(v ? v->data() : nullptr, n * sizeof(T));
    }
    bool Get(std::string* s) {
        uint64_t n = 0;
        if (!Length(1, n)) return false;
        if (s) s->resize(n);
        return Bytes(s ? s->data() : nullptr, n);
    }
    // A string part compared in place.
    bool Equals(const std::string& text) {
        uint64_t n = 0;
        if (!Length(1, n) || n != text.size() || std::memcmp(p_, text.data(), n) != 0) return false;
        return Bytes(nullptr, n);
    }
    // The stored sum closes the file, with nothing after it.
    bool SumMatches() const {
        uint64_t stored = 0;
        if (left_ != sizeof stored) return false;
        std::memcpy(&stored, p_, sizeof stored);
        return stored == sum_.Value();
    }

  private:
    const unsigned char* p_;
    size_t left_;
    Checksum sum_;
};

}  // namespace

std::string SnapshotPath(const std::string& table, int32_t kind) {
    return DatabaseFile(gProject) + "." + table + "-" + std::to_string(kind) + ".rows";
}

std::string SnapshotKey(const std::string& table, int32_t kind, const std::string& select) {
    // Without the write stamp, a copy of another database (or an older copy put back) could
    // show the same counts version, so nothing is kept.
    if (CurrentEngine() != Engine::Sqlite || !StoreHasWriteStamp()) return {};
    const std::string identity = FileIdentity(DatabaseFile(gProject));
    if (identity.empty()) return {};
    std::vector<std::string> version;
    SQL_ErrorClearAll();
    if (!QueryTexts(ModelVersionTextSql(table, kind), 4096, version) || version.size() != 1) {
        // An old database without the version keeps nothing; the run reads as it always did.
        SQL_ErrorClearAll();
        return {};
    }
    return "file " + identity + "\nselect " + select + "\nmodel " + version[0] + "\n";
}

bool LoadSnapshotFile(const std::string& path, const std::string& key, ScoringRows& rows) {
    const Mapped file(path);
    if (!file.Data()) return false;
    int32_t groups = 0;
    // The parts in the writer's order; without `into` they are only walked.
    auto parts = [&](Reader& in, ScoringRows* into) {
        char magic[sizeof kMagic];
        if (!in.Bytes(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 ||
            !in.Equals(key) || !in.Bytes(&groups, sizeof groups) || groups < 1 || groups > 5)
            return false;
        return in.Get(into ? &into->arena_ : nullptr) && in.Get(into ? &into->starts_ : nullptr) &&
               in.Get(into ? &into->p_ : nullptr) && in.Get(into ? &into->order_ : nullptr) &&
               in.Get(into ? &into->slots_ : nullptr);
    };
    // First the whole file is walked and its sum checked; only then are its parts copied.
    Reader walk(file.Data(), file.Size());
    if (!parts(walk, nullptr) || !walk.SumMatches()) return false;
    ScoringRows loaded(groups);
    Reader in(file.Data(), file.Size());
    if (!parts(in, &loaded) || !loaded.Consistent()) return false;
    rows = std::move(loaded);
    ++gLoads;
    return true;
}

void SaveSnapshotFile(const std::string& path, const std::string& key, const ScoringRows& rows) {
    AtomicFile file(path);
    if (!file.Ok()) return;
    Writer out(file);
    const int32_t groups = rows.groups_;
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
