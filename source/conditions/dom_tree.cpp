// The XML document wrapper on pugixml.
//
// Divisions: encoding helpers (UTF-8 cut and check, declaration sniffing,
// iconv), tree walks and the remembered walks of lookups by index, then the
// operations in declaration order.
#include "conditions/dom_tree.h"

#include <fcntl.h>
#include <iconv.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <sstream>
#include <string>

#include "os/regular_file.h"
#include "os/user_folders.h"
#include "shell/c_locale.h"
#include "shell/error_frames.h"
#include "shell/text_copy.h"

namespace plexant {

namespace {

// ---- Encoding helpers ---------------------------------------------------------------

// Kept on load: white-space-only texts belong to the document.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata;
// Written without added white space. Control characters other than tab, LF
// and CR would come out as character references that XML 1.0 forbids, so
// they are dropped.
constexpr unsigned kSaveOptions = pugi::format_raw | pugi::format_skip_control_chars;

// The length of the UTF-8 sequence that starts with lead, 0 for a byte that
// cannot start one.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Whether the bytes are well-formed UTF-8 (no overlongs, surrogates or
// code points past U+10FFFF).
bool IsValidUtf8(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const int length = SequenceLength(*p);
        if (length == 0 || end - p < length) return false;
        for (int i = 1; i < length; ++i)
            if ((p[i] & 0xC0) != 0x80) return false;
        if (length == 3 && ((p[0] == 0xE0 && p[1] < 0xA0) || (p[0] == 0xED && p[1] >= 0xA0))) return false;
        if (length == 4 && ((p[0] == 0xF0 && p[1] < 0x90) || (p[0] == 0xF4 && p[1] >= 0x90))) return false;
        p += length;
    }
    return true;
}

// The encoding named in the XML declaration at the start of data, or "".
std::string DeclaredEncoding(const std::string& data) {
    if (data.compare(0, 5, "<?xml") != 0) return "";
    const size_t close = data.find("?>");
    if (close == std::string::npos) return "";
    const std::string declaration = data.substr(0, close);
    const size_t key = declaration.find("encoding");
    if (key == std::string::npos) return "";
    size_t quote = declaration.find_first_of("\"'", key);
    if (quote == std::string::npos) return "";
    const size_t end = declaration.find(declaration[quote], quote + 1);
    if (end == std::string::npos) return "";
    return declaration.substr(quote + 1, end - quote - 1);
}

// Converts data from the named encoding to UTF-8; false when the bytes are
// not valid in it or iconv does not know it.
bool ConvertToUtf8(const char* from, std::string* data) {
    iconv_t converter = iconv_open("UTF-8", from);
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    std::string out;
    char* in = data->data();
    size_t inLeft = data->size();
    char chunk[4096];
    bool ok = true;
    while (inLeft > 0) {
        char* o = chunk;
        size_t outLeft = sizeof chunk;
        const size_t result = iconv(converter, &in, &inLeft, &o, &outLeft);
        out.append(chunk, sizeof chunk - outLeft);
        if (result == static_cast<size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(converter);
    if (ok) *data = std::move(out);
    return ok;
}

// What a list file's read ran into: a file that is not there or not one
// (a folder, a pipe, a device) or whose bytes are no list is damaged and
// set aside by its owner; one that is there but may not or could not be read
// is left as it is.
int32_t ReadFailure(const char* path, int error) {
    if (error == ENOENT || error == ENOTDIR || error == EISDIR || error == kNotARegularFile) return XMLFileReadingErr;
    return FileReadFailure(path, error);
}

// The file's bytes as UTF-8 without a byte-order mark into data: 0, the
// code of a file that cannot be read (ReadFailure), or XMLFileReadingErr when
// its bytes are not text of the encoding it claims.
int32_t ReadAsUtf8(const char* path, std::string* data) {
    FILE* file = nullptr;
    if (const int error = OpenRegularFile(path, &file); error != 0) return ReadFailure(path, error);
    char chunk[8192];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) data->append(chunk, got);
    const int readError = std::ferror(file) != 0 ? (errno != 0 ? errno : EIO) : 0;
    std::fclose(file);
    if (readError != 0) return ReadFailure(path, readError);

    auto startsWith = [&](const char* bytes, size_t n) {
        return data->size() >= n && data->compare(0, n, bytes, n) == 0;
    };
    if (startsWith("\xEF\xBB\xBF", 3)) {
        data->erase(0, 3);
    } else if (startsWith("\x00\x00\xFE\xFF", 4) || startsWith("\xFF\xFE\x00\x00", 4)) {
        if (!ConvertToUtf8("UTF-32", data)) return XMLFileReadingErr;
    } else if (startsWith("\xFE\xFF", 2) || startsWith("\xFF\xFE", 2)) {
        if (!ConvertToUtf8("UTF-16", data)) return XMLFileReadingErr;
        if (startsWith("\xEF\xBB\xBF", 3)) data->erase(0, 3);
    } else {
        const std::string declared = DeclaredEncoding(*data);
        if (!declared.empty() && strcasecmp(declared.c_str(), "UTF-8") != 0 &&
            strcasecmp(declared.c_str(), "UTF8") != 0 && !ConvertToUtf8(declared.c_str(), data))
            return XMLFileReadingErr;
    }
    return IsValidUtf8(*data) ? 0 : XMLFileReadingErr;
}

// Writes bytes to a temporary file beside path, then renames it over path.
// 0, or the errno of the step that failed (EIO when a write wrote nothing).
int WriteAtomically(const char* path, const std::string& bytes) {
    RemoveStaleTemporaries(path);  // left by a save that was interrupted
    std::string temporary = TemporaryFilePattern(path);
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return errno;
    int error = fchmod(fd, 0644) == 0 ? 0 : errno;
    size_t written = 0;
    while (error == 0 && written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        else if (n == 0) error = EIO;
        else written += static_cast<size_t>(n);
    }
    if (error == 0 && fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && std::rename(temporary.c_str(), path) != 0) error = errno;
    if (error != 0) unlink(temporary.c_str());
    return error;
}

// ---- Tree walks ---------------------------------------------------------------------

// The joined text of node and all its descendants.
void AppendJoinedText(pugi::xml_node node, std::string* text) {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
        text->append(node.value());
        return;
    }
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) AppendJoinedText(child, text);
}

// The node after node in document order among the descendants of root
// (depth first, an element before its children), or null after the last.
pugi::xml_node NextInDocumentOrder(pugi::xml_node root, pugi::xml_node node) {
    if (node.first_child()) return node.first_child();
    for (; node && node != root; node = node.parent())
        if (node.next_sibling()) return node.next_sibling();
    return pugi::xml_node();
}

// The descendant elements of root in document order, appended. Only
// elements have element children, so the walk goes down through them alone;
// it keeps no stack, so that no nesting of a file can exhaust one.
void AppendDescendantElements(pugi::xml_node root, std::vector<pugi::xml_node>* elements) {
    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.type() == pugi::node_element) {
            elements->push_back(node);
            if (pugi::xml_node child = node.first_child()) {
                node = child;
                continue;
            }
        }
        while (node != root && !node.next_sibling()) node = node.parent();
        if (node == root) break;
        node = node.next_sibling();
    }
}

bool IsElementNamed(pugi::xml_node node, const char* name) {
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

// Counts edits that add, move or remove elements, in every document: a
// remembered walk made before the last one is stale. Shared by all trees
// because a node appended from another tree leaves that tree too.
uint64_t gElementEdits = 0;

void ElementsChanged() { ++gElementEdits; }

constexpr size_t kSearchesKept = 4;  // the entries of a list, the rows of an entry, and spare

void RaiseIfNull(pugi::xml_node node) {
    if (!node) RaiseIfError(UnknownError);
}

}  // namespace

pugi::xml_node DOMTree::FindDescendant(pugi::xml_node element, const char* name, int index, int* count) {
    if (searches.empty()) searches.resize(kSearchesKept);
    Search* search = nullptr;
    for (Search& kept : searches)
        if (kept.edits == gElementEdits && kept.element == element && kept.name == name) search = &kept;
    if (search == nullptr && index == 0) {
        // The first match costs the same walk either way; keeping it would
        // only push out a walk that saves more (the entries of a list).
        for (pugi::xml_node node = element.first_child(); node; node = NextInDocumentOrder(element, node)) {
            if (IsElementNamed(node, name)) {
                *count = 1;
                return node;
            }
        }
        *count = 0;
        return pugi::xml_node();
    }
    if (search == nullptr) {
        search = &searches[0];
        for (Search& kept : searches)
            if (kept.lastUse < search->lastUse) search = &kept;
        search->element = element;
        search->name = name;
        search->found.clear();
        search->complete = false;
        search->edits = gElementEdits;
    }
    search->lastUse = ++searchClock;

    std::vector<pugi::xml_node>& found = search->found;
    pugi::xml_node node = found.empty() ? element.first_child() : NextInDocumentOrder(element, found.back());
    while (!search->complete && (index < 0 || found.size() <= static_cast<size_t>(index))) {
        if (!node) {
            search->complete = true;
            break;
        }
        if (IsElementNamed(node, name)) found.push_back(node);
        node = NextInDocumentOrder(element, node);
    }
    *count = static_cast<int>(found.size());
    if (index < 0 || static_cast<size_t>(index) >= found.size()) return pugi::xml_node();
    return found[static_cast<size_t>(index)];
}

void DropXmlInvalidCharacters(char* text) {
    char* out = text;
    for (const char* in = text; *in != '\0'; ++in) {
        const auto c = static_cast<unsigned char>(*in);
        if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') *out++ = *in;
    }
    *out = '\0';
}

// ---- Operations ---------------------------------------------------------------------

DOMTree::~DOMTree() { ElementsChanged(); }

int32_t DOMTree::Create() {
    ElementsChanged();
    document.reset();
    return CatchErrors([&] { document = std::make_unique<pugi::xml_document>(); });
}

int32_t DOMTree::Load(const char* path) {
    return CatchErrors([&] {
        if (document == nullptr) RaiseIfError(XmlNoDocument);
        std::string data;
        RaiseIfError(ReadAsUtf8(path, &data));
        ElementsChanged();
        const pugi::xml_parse_result result =
            document->load_buffer(data.data(), data.size(), kParseOptions, pugi::encoding_utf8);
        if (!result || !document->document_element()) RaiseIfError(XMLFileReadingErr);
        // The text is UTF-8 now and is saved so; a declared encoding would lie.
        for (pugi::xml_node node = document->first_child(); node; node = node.next_sibling())
            if (node.type() == pugi::node_declaration) node.remove_attribute("encoding");
    });
}

int32_t DOMTree::Save(const char* path) {
    return CatchErrors([&] {
        if (document == nullptr) RaiseIfError(XmlNoDocument);
        std::ostringstream stream;
        document->save(stream, "", kSaveOptions, pugi::encoding_utf8);
        if (!stream) RaiseIfError(XMLFileWritingErr);
        // A full disk, a read-only folder and one the user may not write in
        // say so; any other failure names the file and the system's reason.
        if (const int error = WriteAtomically(path, stream.str()); error != 0)
            RaiseIfError(FileWriteFailure(path, error));
    });
}

int32_t DOMTree::AddXmlDeclaration() {
    return CatchErrors([&] {
        if (document == nullptr) RaiseIfError(XmlNoDocument);
        ElementsChanged();
        pugi::xml_node declaration = document->append_child(pugi::node_declaration);
        RaiseIfNull(declaration);
        if (!declaration.append_attribute("version").set_value("1.0")) RaiseIfError(UnknownError);
    });
}

int32_t DOMTree::NewDocument(const char* rootName, XmlNodeRef* root) {
    *root = XmlNodeRef();
    return CatchErrors([&] {
        RaiseIfError(AddXmlDeclaration());
        ElementsChanged();
        pugi::xml_node element = document->append_child(rootName);
        RaiseIfNull(element);
        *root = element;
    });
}

int32_t DOMTree::GetDocumentElement(XmlNodeRef* element) {
    *element = XmlNodeRef();
    return CatchErrors([&] {
        if (document == nullptr) RaiseIfError(XmlNoDocument);
        pugi::xml_node found = document->document_element();
        RaiseIfNull(found);
        *element = found;
    });
}

int32_t DOMTree::GetElementByTagName(XmlNodeRef element, const char* name, int index, XmlNodeRef* found) {
    *found = XmlNodeRef();
    return CatchErrors([&] {
        if (document == nullptr) RaiseIfError(XmlNoDocument);
        if (!element) RaiseIfError(XmlNullNode);
        int count = 0;
        pugi::xml_node node = index >= 0 ? FindDescendant(element, name, index, &count) : pugi::xml_node();
        RaiseIfNull(node);
        *found = node;
    });
}

int32_t DOMTree::CountElementsByTagName(XmlNodeRef element, const char* name, int* count) {
    return CatchErrors([&] {
        if (document == nullptr) RaiseIfError(XmlNoDocument);
        if (!element) RaiseIfError(XmlNullNode);
        FindDescendant(element, name, -1, count);
    });
}

int32_t DOMTree::GetDescendantElements(XmlNodeRef element, std::vector<XmlNodeRef>* elements) {
    elements->clear();
    return CatchErrors([&] {
        if (document == nullptr) RaiseIfError(XmlNoDocument);
        if (!element) RaiseIfError(XmlNullNode);
        AppendDescendantElements(element, elements);
    });
}

int32_t DOMTree::GetChildElements(XmlNodeRef element, std::vector<XmlNodeRef>* elements) {
    elements->clear();
    return CatchErrors([&] {
        if (document == nullptr) RaiseIfError(XmlNoDocument);
        if (!element) RaiseIfError(XmlNullNode);
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element) elements->push_back(child);
    });
}

int32_t DOMTree::GetNodeText(XmlNodeRef node, char* buffer, size_t bufferSize) {
    return CatchErrors([&] {
        if (document == nullptr) RaiseIfError(XmlNoDocument);
        if (!node) RaiseIfError(XmlNullNode);
        std::string text;
        AppendJoinedText(node, &text);
        DropXmlInvalidCharacters(text.data());
        CopyUtf8Cut(buffer, bufferSize, text.c_str());
    });
}

int32_t DOMTree::GetNodeName(XmlNodeRef node, char* buffer, size_t bufferSize) {
    return CatchErrors([&] {
        if (document == nullptr) RaiseIfError(XmlNoDocument);
        if (!node) RaiseIfError(XmlNullNode);
        CopyUtf8Cut(buffer, bufferSize, node.name());
    });
}

int32_t DOMTree::SetNodeText(XmlNodeRef node, const char* text) {
    return CatchErrors([&] {
        if (document == nullptr) RaiseIfError(XmlNoDocument);
        if (!node) RaiseIfError(XmlNullNode);
        // Replacing a leaf's text keeps every remembered walk; removing an element does not.
        while (pugi::xml_node child = node.first_child()) {
            if (child.type() == pugi::node_element) ElementsChanged();
            if (!node.remove_child(child)) RaiseIfError(UnknownError);
        }
        if (*text == '\0') return;
        pugi::xml_node data = node.append_child(pugi::node_pcdata);
        if (!data || !data.set_value(text)) RaiseIfError(UnknownError);
    });
}

int32_t DOMTree::AppendNewElement(XmlNodeRef parent, const char* name, const char* text, XmlNodeRef* added) {
    *added = XmlNodeRef();
    return CatchErrors([&] {
        if (document == nullptr) RaiseIfError(XmlNoDocument);
        if (!parent) RaiseIfError(XmlNullNode);
        ElementsChanged();
        pugi::xml_node element = parent.append_child(name);
        RaiseIfNull(element);
        RaiseIfError(SetNodeText(element, text));
        *added = element;
    });
}

int32_t DOMTree::InsertNewElementBefore(XmlNodeRef reference, const char* name, const char* text, XmlNodeRef* added) {
    *added = XmlNodeRef();
    return CatchErrors([&] {
        if (document == nullptr) RaiseIfError(XmlNoDocument);
        if (!reference) RaiseIfError(XmlNullNode);
        pugi::xml_node parent = reference.parent();
        RaiseIfNull(parent);
        ElementsChanged();
        pugi::xml_node element = parent.insert_child_before(name, reference);
        RaiseIfNull(element);
        if (text != nullptr) RaiseIfError(SetNodeText(element, text));
        *added = element;
    });
}

int32_t DOMTree::InsertNodeBefore(XmlNodeRef reference, XmlNodeRef node, XmlNodeRef* moved) {
    *moved = XmlNodeRef();
    return CatchErrors([&] {
        if (document == nullptr) RaiseIfError(XmlNoDocument);
        if (!reference || !node) RaiseIfError(XmlNullNode);
        pugi::xml_node parent = reference.parent();
        RaiseIfNull(parent);
        ElementsChanged();
        pugi::xml_node result = parent.insert_move_before(node, reference);
        RaiseIfNull(result);
        *moved = result;
    });
}

int32_t DOMTree::DuplicateNodeBefore(XmlNodeRef node) {
    return CatchErrors([&] {
        if (document == nullptr) RaiseIfError(XmlNoDocument);
        if (!node) RaiseIfError(XmlNullNode);
        pugi::xml_node parent = node.parent();
        RaiseIfNull(parent);
        ElementsChanged();
        RaiseIfNull(parent.insert_copy_before(node, node));
    });
}

int32_t DOMTree::AppendChildNode(XmlNodeRef parent, XmlNodeRef node, XmlNodeRef* appended) {
    *appended = XmlNodeRef();
    return CatchErrors([&] {
        if (document == nullptr) RaiseIfError(XmlNoDocument);
        if (!parent || !node) RaiseIfError(XmlNullNode);
        ElementsChanged();
        pugi::xml_node result;
        if (node.root() == parent.root()) {
            result = parent.append_move(node);
        } else {
            // pugixml moves only within one document: copy, then remove the source.
            result = parent.append_copy(node);
            RaiseIfNull(result);
            pugi::xml_node oldParent = node.parent();
            if (oldParent && !oldParent.remove_child(node)) RaiseIfError(UnknownError);
        }
        RaiseIfNull(result);
        *appended = result;
    });
}

int32_t DOMTree::RemoveNode(XmlNodeRef node) {
    return CatchErrors([&] {
        if (document == nullptr) RaiseIfError(XmlNoDocument);
        if (!node) RaiseIfError(XmlNullNode);
        pugi::xml_node parent = node.parent();
        RaiseIfNull(parent);
        ElementsChanged();
        if (!parent.remove_child(node)) RaiseIfError(UnknownError);
    });
}

int32_t DOMTree::SetIntAttribute(XmlNodeRef element, const char* name, int value) {
    return CatchErrors([&] {
        if (document == nullptr) RaiseIfError(XmlNoDocument);
        if (!element) RaiseIfError(XmlNullNode);
        char text[24];
        FormatC(text, sizeof text, "%d.00", value);
        pugi::xml_attribute attribute = element.attribute(name);
        if (!attribute) attribute = element.append_attribute(name);
        if (!attribute || !attribute.set_value(text)) RaiseIfError(UnknownError);
    });
}

int32_t DOMTree::GetIntAttribute(XmlNodeRef element, const char* name, int* value) {
    return CatchErrors([&] {
        if (document == nullptr) RaiseIfError(XmlNoDocument);
        if (!element) RaiseIfError(XmlNullNode);
        pugi::xml_attribute attribute = element.attribute(name);
        if (!attribute) RaiseIfError(UnknownError);
        char text[12];
        CopyUtf8Cut(text, sizeof text, attribute.value());
        ScanC(text, "%d", value);
    });
}

}  // namespace plexant
