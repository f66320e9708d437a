#include "scoring/scoring_log_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "scoring/scoring_log.h"

namespace tav {

namespace {

constexpr int kFields = 15;
constexpr int kLogGroups = 5;

bool Number(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size();
}

bool GroupNumber(const std::string& text, int32_t& group) {
    double value = 0;
    if (!Number(text, value) || value < 0 || value > kLogGroups ||
        value != static_cast<int32_t>(value)) {
        return false;
    }
    group = static_cast<int32_t>(value);
    return true;
}

}  // namespace

std::vector<std::string> CsvFields(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

bool ReadScoringLog(const std::string& path, ScoringRunRecord& run, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    run = ScoringRunRecord{};
    std::string line;
    int64_t number = 0;
    int32_t highest = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1) {
            std::string header = ScoringLogHeader();
            header.erase(header.find_last_not_of("\r\n") + 1);
            if (line != header) {
                error = path + " is not a scoring log (its first line is not the log's header)";
                return false;
            }
            continue;
        }
        if (line.empty()) continue;
        const std::vector<std::string> f = CsvFields(line);
        ScoredEssay e;
        bool ok = static_cast<int>(f.size()) == kFields && GroupNumber(f[2], e.observed) &&
                  GroupNumber(f[3], e.predicted);
        for (int g = 0; ok && g < kLogGroups; ++g) {
            double p = 0;
            ok = Number(f[4 + g], p);
            e.probabilities.push_back(p);
            if (ok && p > 0 && g + 1 > highest) highest = g + 1;
        }
        if (!ok) {
            error = path + ", line " + std::to_string(number) + ": not a row of a scoring log";
            return false;
        }
        const int32_t what = f[1] == "train" ? 2 : f[1] == "new" ? 3 : 1;
        if (run.what != 0 && run.what != what) {
            error = path + ", line " + std::to_string(number) + ": rows of different runs";
            return false;
        }
        run.what = what;
        run.options.Model = f[9] == "Multinomial" ? 1 : 2;
        int32_t* flags[] = {&run.options.Stemmed, &run.options.StopWords, &run.options.CommonWords,
                            &run.options.Words, &run.options.Phrases};
        for (int i = 0; i < 5; ++i) *flags[i] = f[10 + i] == "1" ? 1 : 0;
        e.file = f[0];
        highest = std::max({highest, e.observed, e.predicted});
        run.essays.push_back(std::move(e));
    }
    if (number == 0) {
        error = path + " is empty";
        return false;
    }
    if (run.what == 0) run.what = 1;
    run.groups = highest;
    for (ScoredEssay& e : run.essays) e.probabilities.resize(highest);
    return true;
}

}  // namespace tav
