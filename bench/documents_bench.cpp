// SPDX-License-Identifier: Apache-2.0
// Documents read per second: each file given is read as its text under the unicode rules
// (libzip and libxml2 for .docx and .odt, poppler for .pdf, libxml2 for .html) for about a
// second, the best of three rounds.
// Usage: documents_bench FILE...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "sources/essay_source.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: documents_bench FILE...\n");
        return 2;
    }
    tav::TextRules rules;
    rules.unicode = true;
    for (int a = 1; a < argc; ++a) {
        std::ifstream in(argv[a], std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        std::string text, why;
        if (!tav::EssayText(argv[a], bytes, rules, text, &why)) {
            std::fprintf(stderr, "%s: %s\n", argv[a], why.c_str());
            return 1;
        }
        double best = 0;
        for (int round = 0; round < 3; ++round) {
            const auto start = std::chrono::steady_clock::now();
            long reads = 0;
            std::chrono::duration<double> took{};
            do {
                tav::EssayText(argv[a], bytes, rules, text, &why);
                ++reads;
                took = std::chrono::steady_clock::now() - start;
            } while (took.count() < 1.0);
            best = std::max(best, static_cast<double>(reads) / took.count());
        }
        std::string name = argv[a];
        name = name.substr(name.find_last_of('/') + 1);
        std::printf("%-16s %10.0f documents/s  (%zu bytes, %zu characters of text)\n", name.c_str(),
                    best, bytes.size(), text.size());
    }
    return 0;
}
