// SPDX-License-Identifier: Apache-2.0
// Tokenizer throughput on a few MB of real English text, unstemmed and stemmed, in MB/s, under
// the designed byte rules and under the unicode rules (the same text, and the text with its
// letters turned Cyrillic, which takes the path of non-ASCII words).
// Usage: tokenizer_bench [file or folder ...]; without arguments it reads the licence texts and
// package copyright notes of the machine (/usr/share/common-licenses, /usr/share/doc).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "text/stemmer.h"
#include "text/tokenizer.h"

namespace fs = std::filesystem;

// Counts heap allocations, to show that the stemmer allocates only the stems it returns and the
// tokenizer only its words and list.
static std::atomic<std::size_t> gAllocations{0};

void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Kept out of line: inlined into callers, GCC takes the free() for a mismatch with new.
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr std::size_t kCorpusBytes = 4 << 20;

bool LooksLikeText(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext != ".gz" && ext != ".xz" && ext != ".bz2" && ext != ".png" && ext != ".html";
}

void AddFile(const fs::path& p, std::string& corpus) {
    std::ifstream in(p, std::ios::binary);
    corpus.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    corpus.push_back('\n');
}

std::string LoadCorpus(const std::vector<std::string>& roots) {
    std::string corpus;
    for (const std::string& root : roots) {
        std::error_code ec;
        if (fs::is_regular_file(root, ec)) {
            AddFile(root, corpus);
            continue;
        }
        std::vector<fs::path> files;
        for (auto it = fs::recursive_directory_iterator(
                 root, fs::directory_options::skip_permission_denied, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (ec) break;
            if (it->is_regular_file(ec) && LooksLikeText(it->path())) files.push_back(it->path());
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            if (corpus.size() >= kCorpusBytes) break;
            AddFile(f, corpus);
        }
        if (corpus.size() >= kCorpusBytes) break;
    }
    if (corpus.size() > kCorpusBytes) corpus.resize(kCorpusBytes);
    return corpus;
}

void Measure(const std::string& corpus, bool stemmed, const tav::TextRules* rules = nullptr,
             const char* label = "") {
    constexpr int kRounds = 5;
    double best = 1e300;
    std::size_t words = 0;
    for (int r = 0; r < kRounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        const auto kept =
            rules ? tav::KeptWords(corpus, stemmed, *rules) : tav::KeptWords(corpus, stemmed);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
        words = kept.size();
    }
    const double mb = static_cast<double>(corpus.size()) / 1e6;
    std::printf("%s%-10s %8.1f MB/s  (%zu kept words, best of %d rounds over %.1f MB)\n", label,
                stemmed ? "stemmed" : "unstemmed", mb / best, words, kRounds, mb);
}

// The corpus with a-z and A-Z as Cyrillic letters (two bytes each in UTF-8).
std::string Cyrillic(const std::string& corpus) {
    static const char* const kSmall[26] = {"а", "б", "ц", "д", "е", "ф", "г", "х", "и",
                                           "й", "к", "л", "м", "н", "о", "п", "я", "р",
                                           "с", "т", "у", "в", "ш", "ж", "ы", "з"};
    static const char* const kCapital[26] = {"А", "Б", "Ц", "Д", "Е", "Ф", "Г", "Х", "И",
                                             "Й", "К", "Л", "М", "Н", "О", "П", "Я", "Р",
                                             "С", "Т", "У", "В", "Ш", "Ж", "Ы", "З"};
    std::string out;
    out.reserve(corpus.size() * 2);
    for (char c : corpus) {
        if (c >= 'a' && c <= 'z') {
            out += kSmall[c - 'a'];
        } else if (c >= 'A' && c <= 'Z') {
            out += kCapital[c - 'A'];
        } else {
            out += c;
        }
    }
    return out;
}

// Stems every blank-separated field once. The stem's string is sized for the word's letters
// and digits; up to 15 bytes live inside the string itself, so only words with more may
// allocate, once each.
void CountStemmerAllocations(const std::string& corpus) {
    std::size_t words = 0, longWords = 0, extra = 0;
    const std::size_t before = gAllocations;
    std::size_t i = 0;
    while (i < corpus.size()) {
        std::size_t j = corpus.find_first_of(" \n", i);
        if (j == std::string::npos) j = corpus.size();
        const std::string_view word = std::string_view(corpus).substr(i, j - i);
        const std::size_t before = gAllocations;
        const std::string stem = tav::StemWord(word);
        const std::size_t allocations = gAllocations - before;
        ++words;
        if (stem.capacity() > 15) ++longWords;
        if (allocations > (stem.capacity() > 15 ? 1u : 0u)) ++extra;
        i = j + 1;
    }
    std::printf(
        "stemmer: %zu words, %zu allocations, %zu stems on the heap, %zu calls that "
        "allocated more than their stem\n",
        words, gAllocations - before, longWords, extra);
}

void CountTokenizerAllocations(const std::string& corpus) {
    const std::size_t before = gAllocations;
    const auto kept = tav::KeptWords(corpus, false);
    std::printf("tokenizer: %zu allocations for %zu bytes and %zu kept words\n",
                gAllocations - before, corpus.size(), kept.size());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> roots(argv + 1, argv + argc);
    if (roots.empty()) roots = {"/usr/share/common-licenses", "/usr/share/doc"};
    const std::string corpus = LoadCorpus(roots);
    if (corpus.empty()) {
        std::fprintf(stderr, "no text found\n");
        return 1;
    }
    Measure(corpus, false);
    Measure(corpus, true);
    tav::TextRules unicode;
    unicode.unicode = true;
    Measure(corpus, false, &unicode, "unicode ");
    Measure(corpus, true, &unicode, "unicode ");
    tav::TextRules russian = unicode;
    russian.language = "russian";
    const std::string cyrillic = Cyrillic(corpus);
    Measure(cyrillic, false, &russian, "cyrillic ");
    Measure(cyrillic, true, &russian, "cyrillic ");
    CountStemmerAllocations(corpus);
    CountTokenizerAllocations(corpus);
    return 0;
}
