// The XML document wrapper behind every cut-condition list and the favourites:
// one pugixml document with the few operations the list layer needs. Every
// operation returns an error code from its own catch point and never raises
// into its caller's.
//
// Texts are UTF-8. Files are read in UTF-8, UTF-16 with a byte-order mark, or
// any encoding their declaration names (converted with iconv); they are
// written as UTF-8 under the declaration <?xml version="1.0"?>, to a temporary
// file in the same folder that is then renamed over the target.
//
// Lookups by index remember their walk: asking for the k-th, then the
// (k+1)-th descendant of a name under the same element resumes where the
// last walk stopped, until an edit adds, moves or removes an element in any
// document. So a pass over the entries of a list costs one walk, not one per entry.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "shell/errors.h"

namespace plexant {

constexpr int32_t XmlNoDocument = 0x7021;  // the wrapper holds no document
constexpr int32_t XmlNullNode = 0x7022;    // a null node was passed

// A non-owning node handle. It dangles after RemoveNode of the node or an
// ancestor, after AppendChildNode moved it out of its document, and after
// the DOMTree is gone: callers drop handles right after each operation.
using XmlNodeRef = pugi::xml_node;

// Removes the characters an XML 1.0 file cannot hold (the control
// characters other than tab, line feed and carriage return), so that a text
// read or taken in is the text a save writes.
void DropXmlInvalidCharacters(char* text);

class DOMTree {
public:
    DOMTree() = default;
    ~DOMTree();
    DOMTree(const DOMTree&) = delete;
    DOMTree& operator=(const DOMTree&) = delete;

    int32_t Create();
    // XMLFileReadingErr when the file is not there, is no file (a folder, a
    // pipe, a device) or holds no document; the code of FileReadFailure
    // (shell/errors.h) when it is there but may not or could not be read.
    int32_t Load(const char* path);
    // The code of FileWriteFailure (shell/errors.h) when the file cannot be
    // written: a full disk, a read-only folder and one the user may not
    // write in have messages of their own.
    int32_t Save(const char* path);
    int32_t AddXmlDeclaration();
    int32_t NewDocument(const char* rootName, XmlNodeRef* root);
    int32_t GetDocumentElement(XmlNodeRef* element);
    int32_t GetElementByTagName(XmlNodeRef element, const char* name, int index, XmlNodeRef* found);
    int32_t CountElementsByTagName(XmlNodeRef element, const char* name, int* count);
    // Every descendant element of element in document order (an element before its children).
    int32_t GetDescendantElements(XmlNodeRef element, std::vector<XmlNodeRef>* elements);
    // The child elements of element in document order.
    int32_t GetChildElements(XmlNodeRef element, std::vector<XmlNodeRef>* elements);
    int32_t GetNodeText(XmlNodeRef node, char* buffer, size_t bufferSize);
    int32_t GetNodeName(XmlNodeRef node, char* buffer, size_t bufferSize);
    int32_t SetNodeText(XmlNodeRef node, const char* text);
    int32_t AppendNewElement(XmlNodeRef parent, const char* name, const char* text, XmlNodeRef* added);
    // text may be null: the element is then left empty.
    int32_t InsertNewElementBefore(XmlNodeRef reference, const char* name, const char* text, XmlNodeRef* added);
    int32_t InsertNodeBefore(XmlNodeRef reference, XmlNodeRef node, XmlNodeRef* moved);
    int32_t DuplicateNodeBefore(XmlNodeRef node);
    // node may belong to another DOMTree: it is then copied here and removed
    // there, and *appended is the new node.
    int32_t AppendChildNode(XmlNodeRef parent, XmlNodeRef node, XmlNodeRef* appended);
    int32_t RemoveNode(XmlNodeRef node);
    int32_t SetIntAttribute(XmlNodeRef element, const char* name, int value);
    int32_t GetIntAttribute(XmlNodeRef element, const char* name, int* value);

private:
    // One remembered walk: the descendant elements of one name under one
    // element found so far, in document order. It resumes after the last one
    // found, since everything before that has been looked at.
    struct Search {
        pugi::xml_node element;
        std::string name;
        std::vector<pugi::xml_node> found;
        bool complete = false;  // found holds every match
        uint64_t edits = 0;     // the count of element edits when the walk began
        uint64_t lastUse = 0;   // searchClock at the last lookup
    };

    // The index-th descendant element named name under element (null when
    // there are fewer); index -1 walks them all. *count is the number found.
    pugi::xml_node FindDescendant(pugi::xml_node element, const char* name, int index, int* count);

    std::unique_ptr<pugi::xml_document> document;  // null until Create succeeds
    std::vector<Search> searches;            // the few most recent walks
    uint64_t searchClock = 0;                // stamps each use of a walk, for reusing the oldest
};

}  // namespace plexant
