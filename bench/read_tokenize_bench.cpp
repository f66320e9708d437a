// SPDX-License-Identifier: Apache-2.0
// The floor a whole training and scoring process is measured against: reads every file of the
// given folders (recursively) whole, folds its case and breaks it into kept words, and does
// nothing else. Usage: read_tokenize_bench FOLDER ...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "text/text_folding.h"
#include "text/tokenizer.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER ...\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        for (const auto& entry : fs::recursive_directory_iterator(argv[i])) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::size_t bytes = 0, words = 0;
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        bytes += text.size();
        words += tav::KeptWords(tav::FoldText(text), false).size();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("files %zu bytes %zu words %zu\n", files.size(), bytes, words);
    std::printf("read and tokenize %.3f s\n", seconds);
    return 0;
}
