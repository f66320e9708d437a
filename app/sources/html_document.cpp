// SPDX-License-Identifier: Apache-2.0
// HTML text through libxml2's HTML parser: the text of the body, without scripts and styles,
// block elements ending in a line end. The page's own charset is honoured; a page that is
// valid UTF-8 is read as UTF-8.
#include <libxml/HTMLparser.h>

#include <cstring>
#include <memory>
#include <vector>

#include "sources/documents.h"
#include "text/decoding.h"

namespace tav {

namespace {

struct DocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

bool Named(const xmlNode* n, const char* name) {
    return n->name != nullptr &&
           xmlStrcasecmp(n->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

bool LeftOut(const xmlNode* n) {
    return Named(n, "script") || Named(n, "style") || Named(n, "head") || Named(n, "noscript") ||
           Named(n, "template");
}

bool EndsLine(const xmlNode* n) {
    static const char* const kBlocks[] = {
        "p",       "div",    "br",     "li", "h1",  "h2",         "h3",
        "h4",      "h5",     "h6",     "tr", "pre", "blockquote", "section",
        "article", "header", "footer", "dt", "dd",  "table",      "hr"};
    for (const char* name : kBlocks) {
        if (Named(n, name)) return true;
    }
    return false;
}

}  // namespace

bool HtmlText(std::string_view bytes, std::string& text, std::string& why) {
    text.clear();
    const char* encoding = IsValidUtf8(bytes) ? "UTF-8" : nullptr;
    std::unique_ptr<xmlDoc, DocFree> doc(htmlReadMemory(
        bytes.data(), static_cast<int>(bytes.size()), nullptr, encoding,
        HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET));
    if (!doc) {
        why = "an HTML page that cannot be parsed";
        return false;
    }
    // Depth first without recursion: a page may nest deeper than the stack allows.
    struct Step {
        const xmlNode* node;
        bool closing;
    };
    std::vector<Step> todo{{xmlDocGetRootElement(doc.get()), false}};
    while (!todo.empty()) {
        const Step step = todo.back();
        todo.pop_back();
        const xmlNode* n = step.node;
        if (n == nullptr) continue;
        if (step.closing) {
            if (EndsLine(n)) text += '\n';
            continue;
        }
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            if (n->content) text += reinterpret_cast<const char*>(n->content);
            continue;
        }
        if (n->type != XML_ELEMENT_NODE || LeftOut(n)) continue;
        todo.push_back({n, true});
        std::vector<const xmlNode*> children;
        for (const xmlNode* c = n->children; c != nullptr; c = c->next) children.push_back(c);
        for (auto it = children.rbegin(); it != children.rend(); ++it) todo.push_back({*it, false});
    }
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        why = "an HTML page without text";
        text.clear();
        return false;
    }
    return true;
}

}  // namespace tav
