// SPDX-License-Identifier: Apache-2.0
#include "text/snowball_stemmer.h"

#include <libstemmer.h>

#include <algorithm>
#include <map>
#include <memory>

namespace tav {

namespace {

// Stems words through libstemmer with one handle per thread and language. ThreadStemmer creates a
// handle at the first word of a language, and this deleter frees it when the thread ends. The
// sorted list of languages is built once and shared by all threads.
struct StemmerDeleter {
    void operator()(sb_stemmer* s) const { sb_stemmer_delete(s); }
};
using StemmerHandle = std::unique_ptr<sb_stemmer, StemmerDeleter>;

sb_stemmer* ThreadStemmer(const std::string& language) {
    thread_local std::map<std::string, StemmerHandle, std::less<>> stemmers;
    auto found = stemmers.find(language);
    if (found == stemmers.end()) {
        // A null handle for a refused name is stored too, so the library is asked only once per
        // thread; unique_ptr never calls the deleter on null.
        found = stemmers.emplace(language, StemmerHandle(sb_stemmer_new(language.c_str(), "UTF_8")))
                    .first;
    }
    return found->second.get();
}

}  // namespace

const std::vector<std::string>& SnowballLanguages() {
    static const std::vector<std::string> languages = [] {
        std::vector<std::string> names;
        for (const char** name = sb_stemmer_list(); *name != nullptr; ++name)
            names.emplace_back(*name);
        std::sort(names.begin(), names.end());
        return names;
    }();
    return languages;
}

bool IsSnowballLanguage(const std::string& language) {
    const auto& all = SnowballLanguages();
    // Compares with the listed algorithm names exactly, so a short code such as "de" is not found,
    // though sb_stemmer_new accepts it.
    return std::find(all.begin(), all.end(), language) != all.end();
}

std::string SnowballStem(const std::string& language, std::string_view lowerWord) {
    sb_stemmer* stemmer = ThreadStemmer(language);
    if (stemmer == nullptr) return std::string(lowerWord);
    const sb_symbol* stem =
        sb_stemmer_stem(stemmer, reinterpret_cast<const sb_symbol*>(lowerWord.data()),
                        static_cast<int>(lowerWord.size()));
    if (stem == nullptr) return std::string(lowerWord);  // out of memory: the word unstemmed
    // The stem lies in the stemmer's own buffer, which the next call overwrites, so it is copied
    // out here.
    return std::string(reinterpret_cast<const char*>(stem),
                       static_cast<std::size_t>(sb_stemmer_length(stemmer)));
}

}  // namespace tav
