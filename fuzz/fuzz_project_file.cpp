// SPDX-License-Identifier: Apache-2.0
// Fuzzes the project file: any text reads without fault into a project of 0 to 5 groups with
// its thresholds set, and a project written out reads back with every value the file can hold
// unchanged, folders below the project folder relative to it (the values come from the input,
// split at byte 1).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "project/project_file.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

std::vector<std::string> Fields(const std::string& text) {
    std::vector<std::string> fields;
    size_t at = 0;
    for (;;) {
        const size_t end = text.find('\x01', at);
        fields.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) return fields;
        at = end + 1;
    }
}

void CheckRead(const std::string& text) {
    tav::ProjectInfo read;
    tav::ReadProjectText(text, read);
    Check(read.incats >= 0 && read.incats <= 5);
    if (read.incats > 0) {
        const size_t slots = static_cast<size_t>(read.incats) + 1;
        Check(read.path2train.size() == slots && read.path2trial.size() == slots &&
              read.priors.size() == slots);
    }
    Check(read.rare != 0 && read.common != 0 && read.lowinfo != 0);
}

void CheckRoundTrip(const std::string& text) {
    const std::vector<std::string> fields = Fields(text);
    size_t next = 0;
    const auto field = [&] { return fields[next++ % fields.size()]; };
    tav::ProjectInfo p;
    tav::ResetGroups(p, static_cast<int16_t>(2 + (text.empty() ? 0 : text[0] & 3)));
    std::string* texts[] = {&p.dbprogram, &p.sname, &p.path2root, &p.path2msa, &p.path2new};
    for (std::string* t : texts) *t = field();
    for (int g = 1; g <= p.incats; ++g) {
        p.path2train[g] = field();
        p.path2trial[g] = field();
        p.priors[g] = g / 8.0;
    }
    p.common = 1000;
    p.rare = 40;
    p.lowinfo = .25;
    p.wkeep = text.size() % 3;

    const std::string written = tav::ProjectFileLines(p);
    tav::ProjectInfo back;
    tav::ReadProjectText(written, back);
    // A value the file cannot hold may break into lines of its own and set other keys: only a
    // project whose every value it can hold must come back whole.
    std::vector<const std::string*> values{&p.dbprogram, &p.sname, &p.path2root, &p.path2msa,
                                           &p.path2new};
    for (int g = 1; g <= p.incats; ++g) {
        values.push_back(&p.path2train[g]);
        values.push_back(&p.path2trial[g]);
    }
    for (const std::string* value : values) {
        if (!tav::ProjectFileCanHold(*value)) return;
    }
    // Folders below an absolute project folder come back relative to it ("./" for the folder
    // itself): joined to that folder they are the folder as it was.
    const std::string& root = p.path2root;
    const bool absoluteRoot = root.size() >= 2 && root.front() == '/' && root.back() == '/';
    const auto same = [&](const std::string& read, const std::string& folder) {
        if (read == folder) return true;
        if (!absoluteRoot || read.empty() || read.front() == '/') return false;
        return read == "./" ? folder == root : root + read == folder;
    };
    Check(back.incats == p.incats);
    Check(back.dbprogram == p.dbprogram && back.sname == p.sname && same(back.path2root, root) &&
          back.path2msa == p.path2msa && same(back.path2new, p.path2new));
    for (int g = 1; g <= p.incats; ++g) {
        Check(same(back.path2train[g], p.path2train[g]) &&
              same(back.path2trial[g], p.path2trial[g]) && back.priors[g] == p.priors[g]);
    }
    Check(back.common == p.common && back.rare == p.rare && back.lowinfo == p.lowinfo &&
          back.wkeep == p.wkeep);
    Check(tav::ProjectFileLines(back) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckRead(text);
    CheckRoundTrip(text);
    return 0;
}
