// SPDX-License-Identifier: Apache-2.0
// Comma-separated lists of literals for IN lists and multi-row statements, cut so that every
// statement stays below one length: tokens as the dialect writes them, paths quoted.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "project/store_dialect.h"
#include "project/store_sql.h"

namespace tav {

// Sends `send(list)` for comma-separated lists of the items' literals, each short enough to keep
// its statement below the length limit. False as soon as a send is.
template <typename Items, typename Literal, typename Send>
bool ForEachLiteralList(const Items& items, Literal literal, Send send) {
    std::string list;
    for (const auto& item : items) {
        const std::string text = literal(item);
        if (!list.empty() && list.size() + text.size() + 1 > kStatementBytes) {
            if (!send(list)) return false;
            list.clear();
        }
        if (!list.empty()) list += ',';
        list += text;
    }
    return list.empty() || send(list);
}

// IN lists of tokens.
template <typename Send>
bool ForEachTokenList(const std::vector<const std::string*>& tokens, Send send) {
    return ForEachLiteralList(
        tokens, [](const std::string* t) { return dialect::Literal(*t); }, send);
}

// IN lists of quoted paths.
template <typename Paths, typename Send>
bool ForEachPathList(const Paths& paths, Send send) {
    return ForEachLiteralList(
        paths, [](const std::string& path) { return "'" + QuotedPath(path) + "'"; }, send);
}

}  // namespace tav
