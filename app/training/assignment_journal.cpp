// SPDX-License-Identifier: Apache-2.0
#include "training/assignment_journal.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "project/project_info.h"
#include "ui/atomic_file.h"

namespace tav {
namespace {

// Fields are separated by tabs and records by line ends, so every byte that could be taken for
// one (and the escape itself) is written as %XX.
std::string Escape(const std::string& text) {
    // Takes bytes as unsigned, so the shifts below index the hex table correctly for bytes of 0x80
    // and up, which pass through unchanged. The blank is escaped too: the phrase "a b" becomes
    // "a%20b", and a tab becomes "%09".
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (c <= 0x20 || c == '%' || c == 0x7f) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool Unescape(const std::string& text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // The escape needs two more characters: "%2" at the end of a field fails here, while "%20"
        // passes with i + 2 = 2 below the size of 3.
        if (i + 2 >= text.size()) return false;
        const std::string pair = text.substr(i + 1, 2);
        char* end = nullptr;
        const long value = std::strtol(pair.c_str(), &end, 16);
        if (pair.size() != 2 || end != pair.c_str() + 2) return false;
        out += static_cast<char>(value);
        // Skips the two digits; the loop's own step passes the '%'.
        i += 2;
    }
    return true;
}

// Splits at each tab and keeps empty fields, so an empty line gives one empty field and callers
// may read the first without a check. At the last field `tab` is npos, and substr cuts the
// oversized length to the rest of the line.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// Base 10; empty text and trailing characters are refused, so "12x" fails.
bool Number(const std::string& text, int64_t& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return end == text.c_str() + text.size();
}

}  // namespace

std::string AssignmentJournalPath() {
    return gProject.path2root + gProject.sname + ".assign";
}

bool WriteAssignments(const std::string& path, const std::vector<Assignment>& assignments) {
    std::ostringstream out;
    for (const Assignment& a : assignments) {
        std::string kinds;
        // The kinds are run together without a separator, {1, 2, 3} as "123", and read back one
        // character each, so a kind must stay a single digit.
        for (int32_t k : a.kinds) kinds += std::to_string(k);
        out << "assign\t" << a.group << '\t' << kinds << '\t' << a.moved << '\t' << a.copied << '\t'
            << a.calibInserted << '\t' << a.calibFlags[0] << a.calibFlags[1] << a.calibFlags[2]
            << '\t' << Escape(a.calibDigest) << '\t' << Escape(a.trained) << '\t'
            << Escape(a.source) << '\n';
        for (const AssignedRows& c : a.counts) {
            // The table name goes out unescaped and so must hold no tab or line end. The row count
            // lets the reader take that many lines as rows whatever their token: one whose token
            // is "end" would otherwise close the record.
            out << "rows\t" << c.table << '\t' << c.kind << '\t' << c.rows.size() << '\n';
            for (const AssignedRows::Row& r : c.rows) {
                out << Escape(r.token) << '\t' << r.v << '\t' << r.w << '\t' << r.inserted << '\n';
            }
        }
        out << "end\n";
    }
    return ReplaceFile(path, out.str());
}

bool ReadAssignments(const std::string& path, std::vector<Assignment>& assignments) {
    assignments.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return !std::ifstream(path).good();
    std::string line;
    Assignment* open = nullptr;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = Fields(line);
        int64_t n = 0;
        if (f[0] == "assign" && f.size() == 10) {
            assignments.emplace_back();
            // Growing the vector may move its elements, so the pointer is taken anew after each
            // append.
            open = &assignments.back();
            if (!Number(f[1], n)) return false;
            open->group = static_cast<int32_t>(n);
            for (char k : f[2]) open->kinds.push_back(k - '0');
            open->moved = f[3] == "1";
            open->copied = f[4] == "1";
            open->calibInserted = f[5] == "1";
            // One digit per flag: "101" gives 1, 0, 1.
            if (f[6].size() != 3) return false;
            for (int i = 0; i < 3; ++i) open->calibFlags[i] = f[6][i] - '0';
            if (!Unescape(f[7], open->calibDigest) || !Unescape(f[8], open->trained) ||
                !Unescape(f[9], open->source)) {
                return false;
            }
        } else if (f[0] == "rows" && f.size() == 4 && open != nullptr) {
            AssignedRows rows;
            rows.table = f[1];
            if (!Number(f[2], n)) return false;
            rows.kind = static_cast<int32_t>(n);
            int64_t count = 0;
            if (!Number(f[3], count)) return false;
            for (int64_t i = 0; i < count; ++i) {
                // Reusing `line` is harmless, as `f` holds copies of its fields.
                if (!std::getline(in, line)) return false;
                const std::vector<std::string> r = Fields(line);
                AssignedRows::Row row;
                if (r.size() != 4 || !Unescape(r[0], row.token) || !Number(r[1], row.v) ||
                    !Number(r[2], row.w)) {
                    return false;
                }
                row.inserted = r[3] == "1";
                rows.rows.push_back(std::move(row));
            }
            open->counts.push_back(std::move(rows));
        } else if (f[0] == "end" && open != nullptr) {
            open = nullptr;
        } else {
            return false;
        }
    }
    // A record still open here lacks its "end" line, as in a file cut short, and counts as damage.
    // An empty file passes with no assignments.
    return open == nullptr;
}

}  // namespace tav
