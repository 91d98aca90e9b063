// Condition list operations over the DOMTree of each list.
//
// Divisions: lookups (list, entry, row, element), lists, reading, writing.
#include "conditions/condition_list.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "conditions/dom_tree.h"
#include "shell/c_locale.h"
#include "shell/error_frames.h"
#include "shell/settings_block.h"
#include "shell/text_copy.h"

namespace plexant {

namespace {

// Turns list, entry and row numbers into nodes of a list's DOMTree and reads or changes the text
// there. List, Root, Entry and Element walk down the tree and raise on the first failure; the
// public calls run them inside CatchErrors and hand back a code, or a fallback such as 0 or an
// empty name. Parameter calls first take the scope and element name from the family's table row,
// then go through the element calls. All share gSettings->conditionLists, whose slots own the
// trees. No node is kept between calls, so a number held by a caller goes stale once entries are
// added, moved or removed.
constexpr const char* kEntryName = "CutCondition";
constexpr const char* kRowName = "Condition";
constexpr const char* kNameName = "Name";

// The range test stands first because it guards the array access. Raising here lets callers use
// the pointer without a null test, so call this only inside CatchErrors.
DOMTree* List(int index) {
    if (index < 0 || index >= kConditionListCount || gSettings->conditionLists[index] == nullptr)
        RaiseIfError(UnknownError);
    return gSettings->conditionLists[index];
}

XmlNodeRef Root(DOMTree* list) {
    XmlNodeRef root;
    RaiseIfError(list->GetDocumentElement(&root));
    return root;
}

XmlNodeRef Entry(DOMTree* list, int entry) {
    XmlNodeRef node;
    RaiseIfError(list->GetElementByTagName(Root(list), kEntryName, entry, &node));
    return node;
}

// A per-row element is found as the row-th one of its name in the whole entry, not inside the
// row-th Condition. That holds only while every row has exactly one: if row 0 of three lacked
// Speed, asking for row 1 would give row 2's. A per-media element exists once, so row is ignored
// for it.
XmlNodeRef Element(DOMTree* list, int entry, int row, int scope, const char* element) {
    XmlNodeRef node;
    RaiseIfError(list->GetElementByTagName(Entry(list, entry), element, scope == CondScopePerMedia ? 0 : row, &node));
    return node;
}

// The family's row of the parameter; raises when the family lacks it.
const CondParamRow& ParamRow(int index, int paramId) {
    const CondParamRow* row = FindCondParam(index, paramId);
    if (row == nullptr) RaiseIfError(UnknownError);
    return *row;
}

// Entry n's name into a 256-byte buffer; "" when it cannot be read.
std::string NameOrEmpty(int index, int entry) {
    char name[kConditionTextSize];
    ConditionName(index, entry, name, sizeof name);
    return name;
}

// Byte-wise order of unsigned bytes, the shorter first when it starts the other.
bool SortsBefore(const std::string& a, const std::string& b) {
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    // memcmp compares unsigned bytes, so capitals come before small letters and multibyte UTF-8
    // letters after both. Vinyl precedes Vinyl-1: the first five bytes are equal and it is the
    // shorter.
    const int order = std::memcmp(a.data(), b.data(), common);
    return order < 0 || (order == 0 && a.size() < b.size());
}

}  // namespace

// ---- Lists ------------------------------------------------------------------

int32_t NewConditionList(int index) {
    return CatchErrors([&] {
        // Checked before the slot is written, since FreeConditionList quietly ignores a bad index
        // and would not stop the assignment below.
        if (index < 0 || index >= kConditionListCount) RaiseIfError(UnknownError);
        FreeConditionList(index);
        auto* list = new DOMTree;
        // The slot takes ownership before the tree is set up, so a single FreeConditionList undoes
        // any failed step. The steps collect a code instead of raising, because a raise would
        // leave the lambda with a half-made list still in the slot.
        gSettings->conditionLists[index] = list;
        XmlNodeRef root;
        int32_t code = list->Create();
        if (code == 0) code = list->NewDocument(ConditionListRootName(index), &root);
        if (code == 0) code = list->SetIntAttribute(root, "version", ConditionListVersion(index));
        if (code != 0) FreeConditionList(index);
        RaiseIfError(code);
    });
}

int32_t SaveConditionList(int index, const char* path) {
    return CatchErrors([&] { RaiseIfError(List(index)->Save(path)); });
}

// May be called for an empty slot, since deleting null does nothing. Clearing the slot is what
// makes List report the list as absent; without it the next call would use a deleted tree.
void FreeConditionList(int index) {
    if (index < 0 || index >= kConditionListCount) return;
    delete gSettings->conditionLists[index];
    gSettings->conditionLists[index] = nullptr;
}

// ---- Reading ----------------------------------------------------------------

int ConditionCount(int index) {
    int count = 0;
    if (CatchErrors([&] {
            DOMTree* list = List(index);
            RaiseIfError(list->CountElementsByTagName(Root(list), kEntryName, &count));
        }) != 0)
        return 0;
    return count;
}

int ConditionRowCount(int index, int entry) {
    int count = 0;
    if (CatchErrors([&] {
            DOMTree* list = List(index);
            RaiseIfError(list->CountElementsByTagName(Entry(list, entry), kRowName, &count));
        }) != 0)
        return 0;
    return count;
}

// The first match wins, and case matters. Compare the result with ConditionCount: three entries
// without a match give 3, and an absent list gives 0, which equals its count.
int FindCondition(int index, const char* name) {
    int k = 0;
    for (; k < ConditionCount(index); ++k) {
        char found[kConditionTextSize];
        const int32_t code = CatchErrors([&] {
            DOMTree* list = List(index);
            XmlNodeRef node;
            RaiseIfError(list->GetElementByTagName(Entry(list, k), kNameName, 0, &node));
            RaiseIfError(list->GetNodeText(node, found, sizeof found));
        });
        if (code != 0 || std::strcmp(found, name) == 0) return k;
    }
    return k;
}

char* ConditionName(int index, int entry, char* buffer, size_t size) {
    // The fallback below needs one byte for its terminator, so a buffer of size 0 is left
    // untouched.
    if (size == 0) return buffer;
    if (CatchErrors([&] {
            DOMTree* list = List(index);
            XmlNodeRef node;
            RaiseIfError(list->GetElementByTagName(Entry(list, entry), kNameName, 0, &node));
            RaiseIfError(list->GetNodeText(node, buffer, size));
        }) != 0)
        buffer[0] = '\0';
    return buffer;
}

char* ConditionRowTool(int index, int entry, int row, char* buffer, size_t size) {
    if (size == 0) return buffer;
    if (CatchErrors([&] {
            DOMTree* list = List(index);
            XmlNodeRef condition;
            XmlNodeRef tool;
            // Looks for Tool inside the row's own Condition, unlike Element, so another row
            // without a Tool does not shift the result.
            RaiseIfError(list->GetElementByTagName(Entry(list, entry), kRowName, row, &condition));
            RaiseIfError(list->GetElementByTagName(condition, "Tool", 0, &tool));
            RaiseIfError(list->GetNodeText(tool, buffer, size));
        }) != 0)
        CopyUtf8Cut(buffer, size, DefaultToolName());
    return buffer;
}

int32_t FlatRowToEntryRow(int index, int flatRow, int* entry, int* row) {
    return CatchErrors([&] {
        // Rows are counted off entry by entry. With entries of 2 and 3 rows, flat row 3 leaves 1
        // after the first and -2 after the second, so e is 1; adding that entry's 3 rows back
        // gives row 1.
        int rest = flatRow;
        int e = 0;
        for (; e < ConditionCount(index); ++e) {
            rest -= ConditionRowCount(index, e);
            if (rest < 0) break;
        }
        // A flat row at or past the total, such as 5 for those two entries, ends here; entry and
        // row then keep the caller's values.
        if (e >= ConditionCount(index)) RaiseIfError(UnknownError);
        *entry = e;
        *row = rest + ConditionRowCount(index, e);
    });
}

int32_t ReadConditionElementText(int index, int entry, int row, int scope, const char* element, char* buffer) {
    return CatchErrors([&] {
        DOMTree* list = List(index);
        RaiseIfError(list->GetNodeText(Element(list, entry, row, scope, element), buffer, kConditionTextSize));
    });
}

int32_t ReadConditionParam(int index, int entry, int row, int paramId, char* buffer) {
    return CatchErrors([&] {
        const CondParamRow& param = ParamRow(index, paramId);
        // The inner call has already turned its error into a code, so it is raised again for this
        // call's CatchErrors to return. Dropping the code would make a failed read look like a
        // success.
        RaiseIfError(ReadConditionElementText(index, entry, row, param.scope, param.elementName, buffer));
    });
}

int32_t ReadConditionParamShort(int index, int entry, int row, int paramId, int16_t* value) {
    return CatchErrors([&] {
        char text[kConditionTextSize];
        RaiseIfError(ReadConditionParam(index, entry, row, paramId, text));
        ScanC(text, "%hd", value);
    });
}

int32_t ReadConditionParamFloat(int index, int entry, int row, int paramId, float* value) {
    return CatchErrors([&] {
        char text[kConditionTextSize];
        RaiseIfError(ReadConditionParam(index, entry, row, paramId, text));
        ScanC(text, "%f", value);
    });
}

int32_t ReadConditionParamText(int index, int entry, int row, int paramId, char* buffer) {
    return ReadConditionParam(index, entry, row, paramId, buffer);
}

// Theta1 to Theta6 have no elements of their own: the whole set is one text in the Theta element,
// so a single read yields both outputs. Families without a Theta row, such as 0, fail in ParamRow.
int32_t ReadThetaSet(int index, int entry, int row, int16_t* available, float corrections[kThetaCount]) {
    return CatchErrors([&] {
        char text[kConditionTextSize];
        RaiseIfError(ReadConditionParam(index, entry, row, CondTheta, text));
        ScanThetaSet(text, available, corrections);
    });
}

int32_t ReadDivideCutSet(int index, int entry, int row, DivideCutSet* set) {
    return CatchErrors([&] {
        char text[kConditionTextSize];
        RaiseIfError(ReadConditionParam(index, entry, row, CondDivideCut, text));
        ScanDivideCutSet(text, set);
    });
}

// ---- Writing ----------------------------------------------------------------

int32_t WriteConditionElementText(int index, int entry, int row, int scope, const char* element, const char* text) {
    return CatchErrors([&] {
        DOMTree* list = List(index);
        RaiseIfError(list->SetNodeText(Element(list, entry, row, scope, element), text));
    });
}

// The text is stored as given; the table's least and greatest values are not applied here.
int32_t WriteConditionParam(int index, int entry, int row, int paramId, const char* text) {
    return CatchErrors([&] {
        const CondParamRow& param = ParamRow(index, paramId);
        RaiseIfError(WriteConditionElementText(index, entry, row, param.scope, param.elementName, text));
    });
}

int32_t SetConditionName(int index, int entry, const char* name) {
    return CatchErrors([&] {
        DOMTree* list = List(index);
        XmlNodeRef node;
        RaiseIfError(list->GetElementByTagName(Entry(list, entry), kNameName, 0, &node));
        RaiseIfError(list->SetNodeText(node, name));
    });
}

int32_t RemoveConditionOrRow(int index, int entry, int row) {
    return CatchErrors([&] {
        DOMTree* list = List(index);
        XmlNodeRef target = Entry(list, entry);
        // Row 0 stands for the whole entry, so only later rows can go alone and an entry keeps its
        // first row.
        if (row > 0) {
            XmlNodeRef condition;
            RaiseIfError(list->GetElementByTagName(target, kRowName, row, &condition));
            target = condition;
        }
        RaiseIfError(list->RemoveNode(target));
    });
}

int32_t DuplicateConditionOrRow(int index, int entry, int row, int mode) {
    return CatchErrors([&] {
        DOMTree* list = List(index);
        if (mode == 1) {
            // The copy lands before its source, so entry now numbers the copy and entry + 1 the
            // source, both with the same name. Renaming the second one gives the expected order:
            // duplicating Vinyl at 2 leaves Vinyl at 2 and Vinyl-1 at 3.
            RaiseIfError(list->DuplicateNodeBefore(Entry(list, entry)));
            char name[kConditionTextSize];
            ConditionName(index, entry, name, sizeof name);
            MakeUniqueConditionName(index, name);  // a rename is expected here
            RaiseIfError(SetConditionName(index, entry + 1, name));
        } else if (mode == 2) {
            XmlNodeRef condition;
            RaiseIfError(list->GetElementByTagName(Entry(list, entry), kRowName, row, &condition));
            RaiseIfError(list->DuplicateNodeBefore(condition));
        }
    });
}

int32_t MakeUniqueConditionName(int index, char* name) {
    ConditionNames names = ConditionNameSet(index);
    return MakeUniqueNameAmong(&names, name);
}

ConditionNames ConditionNameSet(int index) {
    ConditionNames names;
    const int count = ConditionCount(index);
    for (int k = 0; k < count; ++k) names.taken.insert(NameOrEmpty(index, k));
    return names;
}

int32_t MakeUniqueNameAmong(ConditionNames* names, char* name) {
    if (name[0] == '\0') return MediaNameError;
    const std::string arrived = name;
    std::string work = arrived;
    int counter = 1;
    if (const auto chain = names->chains.find(arrived); chain != names->chains.end()) {
        work = chain->second.last;
        counter = chain->second.counter;
    }
    // A resumed chain may already start from a suffixed name, which counts as a rename even if the
    // loop below never runs.
    int32_t result = work != arrived ? OverlapedMediaNameErr : 0;
    // Suffixes accumulate: with Vinyl and Vinyl-1 taken, Vinyl becomes Vinyl-1-2.
    while (names->taken.count(work) != 0) {
        result = OverlapedMediaNameErr;
        char suffix[16];
        FormatC(suffix, sizeof suffix, "-%d", counter++);
        const size_t suffixLength = std::strlen(suffix);
        // Room is made for the suffix by cutting the name's end, which may drop earlier suffixes.
        // The rising counter still makes each attempt end differently.
        if (work.size() + suffixLength > static_cast<size_t>(kConditionNameMax)) {
            // Cut on a character boundary so that no multibyte name is split.
            work.resize(Utf8PrefixLength(work.c_str(), kConditionNameMax - suffixLength));
        }
        work += suffix;
    }
    // Kept even when the name goes out unchanged: a free Vinyl is stored with counter 1, and once
    // the caller has added it to taken, the next Vinyl becomes Vinyl-1. Without that addition the
    // same name would be given out twice.
    names->chains[arrived] = {work, counter};
    CopyUtf8Cut(name, kConditionTextSize, work.c_str());
    return result;
}

int32_t SortConditionsByName(int index) {
    return CatchErrors([&] {
        DOMTree* list = List(index);
        const int count = ConditionCount(index);
        // The entries and their names in list order, kept in step with the moves.
        std::vector<XmlNodeRef> entries(static_cast<size_t>(count));
        std::vector<std::string> names(static_cast<size_t>(count));
        auto readEntries = [&] {
            for (int k = 0; k < count; ++k) {
                entries[k] = Entry(list, k);
                names[k] = NameOrEmpty(index, k);
            }
        };
        readEntries();
        // A move swaps two neighbours in list order, unless an entry holds
        // entries of its own that move with it: then the order is read again.
        bool nested = false;
        for (int k = 0; k < count && !nested; ++k) {
            int inner = 0;
            RaiseIfError(list->CountElementsByTagName(entries[k], kEntryName, &inner));
            nested = inner > 0;
        }
        // Each pass carries the smallest remaining name up to position a. C, A, B becomes A, C, B
        // in the first pass and A, B, C in the second.
        for (int a = 0; a + 1 < count; ++a) {
            for (int b = count - 1; b > a; --b) {
                // Only a strictly smaller name moves, so entries with equal names keep their
                // order.
                if (!SortsBefore(names[b], names[b - 1])) continue;
                XmlNodeRef moved;
                RaiseIfError(list->InsertNodeBefore(entries[b - 1], entries[b], &moved));
                if (nested) {
                    readEntries();
                } else {
                    // The tree has already moved the node; swapping both vectors keeps slot k
                    // equal to the k-th entry, on which the next comparison relies.
                    std::swap(entries[b], entries[b - 1]);
                    std::swap(names[b], names[b - 1]);
                }
            }
        }
    });
}

int32_t AddConditionWithDefaults(int index, int position, const char* name) {
    return CatchErrors([&] {
        DOMTree* list = List(index);
        // A valid list index may lie past the last family, and CondParamTable is indexed with it
        // below. Testing before the first insert leaves the list unchanged.
        if (index >= kCondFamilyCount) RaiseIfError(UnknownError);
        XmlNodeRef entry;
        XmlNodeRef before;
        // A negative position, or one with no entry, appends at the end.
        if (position >= 0 && list->GetElementByTagName(Root(list), kEntryName, position, &before) == 0)
            RaiseIfError(list->InsertNewElementBefore(before, kEntryName, nullptr, &entry));
        else
            RaiseIfError(list->AppendNewElement(Root(list), kEntryName, "", &entry));
        XmlNodeRef added;
        XmlNodeRef condition;
        RaiseIfError(list->AppendNewElement(entry, kNameName, name, &added));
        RaiseIfError(list->AppendNewElement(entry, kRowName, "", &condition));
        for (const CondParamRow& row : CondParamTable[index]) {
            if (row.paramId == CondEnd) break;
            if (IsCondSetMember(row.paramId)) continue;
            const char* text = NewCondElementText(row);
            // Inserting right before Condition puts per-media elements after Name in table order;
            // the others go into the row, also in table order.
            if (row.scope == CondScopePerMedia)
                RaiseIfError(list->InsertNewElementBefore(condition, row.elementName, text, &added));
            else
                RaiseIfError(list->AppendNewElement(condition, row.elementName, text, &added));
        }
    });
}

// The gap from 0xA0 to 0xDF is deliberate, as half-width katakana there are single bytes: 0x83
// leads a pair, 0xB1 stands alone.
bool IsCodePage932LeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

}  // namespace plexant
