// SPDX-License-Identifier: Apache-2.0
// Office Open XML (.docx) and OpenDocument (.odt) text: the document's XML part from the zip
// archive through libzip, its text runs through libxml2's streaming reader.
#include <libxml/xmlreader.h>
#include <zip.h>

#include <cstring>
#include <memory>

#include "sources/documents.h"

namespace tav {

namespace {

// An archive member larger than this is taken for a zip bomb, not an essay.
constexpr zip_uint64_t kLargestPart = zip_uint64_t{256} << 20;

// Discarding closes the archive without writing anything back, which suits one opened only for
// reading.
struct ArchiveCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct MemberCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
struct ReaderCloser {
    void operator()(xmlTextReader* r) const { xmlFreeTextReader(r); }
};

bool ReadMember(std::string_view bytes, const char* name, std::string& part, std::string& why) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip neither copies nor frees it, so bytes must
    // outlive the archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) {
        why = "cannot be opened as an archive";
        zip_error_fini(&error);
        return false;
    }
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    if (!archive) {
        // The archive takes over the source only when the open succeeds; after a failure it is
        // still ours to free. The error text is built before zip_error_fini releases what it may
        // point to.
        zip_source_free(source);
        why = std::string("a damaged document (") + zip_error_strerror(&error) + ")";
        zip_error_fini(&error);
        return false;
    }
    zip_error_fini(&error);
    const zip_int64_t index = zip_name_locate(archive.get(), name, 0);
    zip_stat_t st;
    // The index must be tested before the cast, as -1 would turn into a huge unsigned number. The
    // size in st means something only when its valid bit is set.
    if (index < 0 || zip_stat_index(archive.get(), static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE)) {
        why = std::string("a damaged document (no ") + name + ")";
        return false;
    }
    // Checked before part is resized, so a declared size can claim at most 268,435,456 bytes of
    // memory; a part of exactly that size still passes.
    if (st.size > kLargestPart) {
        why = std::string("a document whose ") + name + " is too large";
        return false;
    }
    // Declared after archive, so it is destroyed first: the member is closed while its archive is
    // still open.
    std::unique_ptr<zip_file_t, MemberCloser> member(
        zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(index), 0));
    if (!member) {
        why = std::string("a damaged or encrypted document (") + zip_strerror(archive.get()) + ")";
        return false;
    }
    part.resize(static_cast<std::size_t>(st.size));
    const zip_int64_t got = zip_fread(member.get(), part.data(), st.size);
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) {
        why = "a damaged document (its text cannot be unpacked)";
        return false;
    }
    return true;
}

// How one XML vocabulary holds its text: the namespace of its text elements and what each
// element stands for.
enum class Mark { None, Text, Paragraph, Space, LineBreak, Skip };

using Classify = Mark (*)(const char* localName);

// Walks the XML; text counts inside elements marked Text (or everywhere below the body when
// textOnlyInRuns is false), paragraphs end with a line end. Nothing outside the vocabulary's
// namespace is looked at; elements marked Skip are left out with all they hold.
bool XmlText(const std::string& xml, const char* ns, Classify classify, bool textOnlyInRuns,
             std::string& text, std::string& why) {
    // The cast to int holds because ReadMember lets through no part above 2^28 bytes.
    // XML_PARSE_HUGE lifts the parser's own limits, which a long essay could meet, and
    // XML_PARSE_NONET keeps it off the network.
    std::unique_ptr<xmlTextReader, ReaderCloser> reader(xmlReaderForMemory(
        xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE));
    if (!reader) {
        why = "a damaged document (its text cannot be parsed)";
        return false;
    }
    int inRun = 0;
    // Depth of the element being skipped, or -1 when none is; depths start at 0, so -1 matches no
    // element.
    int skipDepth = -1;
    int rc;
    while ((rc = xmlTextReaderRead(reader.get())) == 1) {
        const int type = xmlTextReaderNodeType(reader.get());
        const int depth = xmlTextReaderDepth(reader.get());
        if (skipDepth >= 0) {
            // If the skipped element opened at depth 3, all it holds lies deeper, and only its own
            // end tag comes back at depth 3. That end tag is passed over as well.
            if (type == XML_READER_TYPE_END_ELEMENT && depth == skipDepth) skipDepth = -1;
            continue;
        }
        if (type == XML_READER_TYPE_ELEMENT || type == XML_READER_TYPE_END_ELEMENT) {
            const char* uri =
                reinterpret_cast<const char*>(xmlTextReaderConstNamespaceUri(reader.get()));
            // Only the tag is passed over here: with textOnlyInRuns false, the text inside a
            // foreign element still arrives as its own node and is kept.
            if (uri == nullptr || std::strcmp(uri, ns) != 0) continue;
            const Mark mark =
                classify(reinterpret_cast<const char*>(xmlTextReaderConstLocalName(reader.get())));
            const bool empty =
                type == XML_READER_TYPE_ELEMENT && xmlTextReaderIsEmptyElement(reader.get());
            const bool opens = type == XML_READER_TYPE_ELEMENT;
            switch (mark) {
                case Mark::Text:
                    // The reader reports no end for an empty element, so counting one would leave
                    // inRun at 1 and let in all later text.
                    if (!empty) inRun += opens ? 1 : -1;
                    break;
                case Mark::Paragraph:
                    // An empty paragraph gets its line end at the start tag, since no end tag will
                    // follow; any other gets it at the end tag, after its text.
                    if (!opens || empty) text += '\n';
                    break;
                case Mark::Space:
                    if (opens) text += ' ';
                    break;
                case Mark::LineBreak:
                    if (opens) text += '\n';
                    break;
                case Mark::Skip:
                    if (opens && !empty) skipDepth = depth;
                    break;
                case Mark::None:
                    break;
            }
        } else if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE ||
                   type == XML_READER_TYPE_CDATA) {
            // This drops Word text held outside "t", such as the "delText" of a tracked deletion.
            if (textOnlyInRuns && inRun <= 0) continue;
            if (const xmlChar* value = xmlTextReaderConstValue(reader.get()))
                text += reinterpret_cast<const char*>(value);
        }
    }
    // 0 is the regular end of the XML and a negative value a parse error. By then text may hold
    // the start of the essay, so a caller must not use it after false.
    if (rc < 0) {
        why = "a damaged document (its text cannot be parsed)";
        return false;
    }
    return true;
}

// Names are compared exactly and without their prefix, so "t" matches but "instrText" does not and
// its field code stays out.
Mark WordMark(const char* name) {
    if (std::strcmp(name, "t") == 0) return Mark::Text;
    if (std::strcmp(name, "p") == 0) return Mark::Paragraph;
    if (std::strcmp(name, "tab") == 0) return Mark::Space;
    if (std::strcmp(name, "br") == 0 || std::strcmp(name, "cr") == 0) return Mark::LineBreak;
    return Mark::None;
}

Mark OpenDocumentMark(const char* name) {
    if (std::strcmp(name, "p") == 0 || std::strcmp(name, "h") == 0) return Mark::Paragraph;
    if (std::strcmp(name, "s") == 0 || std::strcmp(name, "tab") == 0) return Mark::Space;
    if (std::strcmp(name, "line-break") == 0) return Mark::LineBreak;
    // Tracked deletions are no longer part of the essay.
    if (std::strcmp(name, "tracked-changes") == 0) return Mark::Skip;
    return Mark::None;
}

// True means that there is text. A document of three empty paragraphs parses well but yields only
// "\n\n\n", which is refused here.
bool EndsEmpty(const std::string& text, std::string& why) {
    if (text.find_first_not_of(" \t\r\n") != std::string::npos) return true;
    why = "a document without text";
    return false;
}

}  // namespace

bool DocxText(std::string_view bytes, std::string& text, std::string& why) {
    text.clear();
    std::string xml;
    if (!ReadMember(bytes, "word/document.xml", xml, why)) return false;
    // EndsEmpty runs only after XmlText has succeeded, so it cannot replace the reason for a parse
    // error.
    return XmlText(xml, "http://schemas.openxmlformats.org/wordprocessingml/2006/main", WordMark,
                   true, text, why) &&
           EndsEmpty(text, why);
}

bool OdtText(std::string_view bytes, std::string& text, std::string& why) {
    text.clear();
    std::string xml;
    if (!ReadMember(bytes, "content.xml", xml, why)) return false;
    // OpenDocument puts text directly into paragraphs and spans, with no element of its own as in
    // Word, so OpenDocumentMark never returns Mark::Text and textOnlyInRuns has to be false; true
    // would drop everything.
    return XmlText(xml, "urn:oasis:names:tc:opendocument:xmlns:text:1.0", OpenDocumentMark, false,
                   text, why) &&
           EndsEmpty(text, why);
}

}  // namespace tav
