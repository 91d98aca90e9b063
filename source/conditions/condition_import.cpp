// Loading, upgrading and importing condition files, and converting the
// legacy media records.
//
// Divisions: settling loaded entries, legacy records, loading, import and
// replacement, legacy conversion.
#include "conditions/condition_import.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "conditions/condition_list.h"
#include "conditions/condition_params.h"
#include "conditions/condition_store.h"
#include "conditions/dom_tree.h"
#include "shell/c_locale.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "shell/text_copy.h"

namespace plexant {

namespace {

constexpr const char* kEntryName = "CutCondition";
constexpr const char* kRowName = "Condition";
constexpr const char* kRollCutterRoot = "RovaCutConditionList";

const LegacyMediaKeys kRovaKeys = {"RovaMediaList", "RovaMediaCount", "RovaMediaData"};
const LegacyMediaKeys kTarnKeys = {"TarnMediaList", "TarnMediaCount", "TarnMediaData"};

// Old roll-cutter tool names and their names in list 5, matched in this order.
struct ToolRename {
    const char* oldName;
    const char* newName;
};
const ToolRename kToolRenames[] = {{"CT4", "CT6"}, {"CT5", "CT7"}, {"PIN", "CT4"}, {"HLF", "CT5"}};

DOMTree* List(int index) {
    if (index < 0 || index >= kConditionListCount || gSettings->conditionLists[index] == nullptr)
        RaiseIfError(UnknownError);
    return gSettings->conditionLists[index];
}

XmlNodeRef Root(DOMTree* tree) {
    XmlNodeRef root;
    RaiseIfError(tree->GetDocumentElement(&root));
    return root;
}

bool UsesVersionTwo(int index) { return index == 1 || index == 3; }

// Appends the upgrade DivideCut set to every Condition under the element.
void AppendUpgradeDivideCut(DOMTree* tree, XmlNodeRef element) {
    int count = 0;
    RaiseIfError(tree->CountElementsByTagName(element, kRowName, &count));
    // All rows first: each append ends the walk that finds them.
    std::vector<XmlNodeRef> rows(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r) RaiseIfError(tree->GetElementByTagName(element, kRowName, r, &rows[r]));
    for (XmlNodeRef row : rows) {
        XmlNodeRef added;
        RaiseIfError(tree->AppendNewElement(row, "DivideCut", kUpgradeDivideCutText, &added));
    }
}

// The entry's name as the list reads it: its first Name, "" when unreadable.
std::string EntryName(DOMTree* tree, XmlNodeRef entry) {
    XmlNodeRef node;
    char name[kConditionTextSize] = "";
    if (tree->GetElementByTagName(entry, "Name", 0, &node) == 0) tree->GetNodeText(node, name, sizeof name);
    return name;
}

// Adds to names the name of an entry that arrived in the list, and of any
// entry nested in it, which arrived with it.
void AddEntryNames(DOMTree* list, XmlNodeRef entry, ConditionNames* names) {
    names->taken.insert(EntryName(list, entry));
    int nested = 0;
    RaiseIfError(list->CountElementsByTagName(entry, kEntryName, &nested));
    for (int k = 0; k < nested; ++k) {
        XmlNodeRef inner;
        RaiseIfError(list->GetElementByTagName(entry, kEntryName, k, &inner));
        names->taken.insert(EntryName(list, inner));
    }
}

// ---- Settling loaded entries ----------------------------------------------------
//
// A list read from outside is settled entry by entry, so that what the
// dialogs show, what is stored and what the job uses are one text and one
// value: names are cut to the name limit and made unique, numbers are held
// to the ranges of their fields as the dialogs' editors hold them. Only the
// values that change are rewritten.

// The range and the default of a field as numbers, as the grid's editors scan them.
struct FieldNumbers {
    float low;
    float high;
    float fallback;  // the default
};

const FieldNumbers& NumbersOf(const CondParamRow& field) {
    static const auto numbers = [] {
        const auto scan = [](const char* text) {
            float value = 0.0f;
            if (text != nullptr) ScanC(text, "%f", &value);
            return value;
        };
        std::array<FieldNumbers, kCondFamilyCount * kCondFamilySlots> all{};
        const CondParamRow* rows = &CondParamTable[0][0];
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = {scan(rows[i].minText), scan(rows[i].maxText), scan(rows[i].defaultText)};
        return all;
    }();
    return numbers[static_cast<size_t>(&field - &CondParamTable[0][0])];
}

bool SameReal(float a, float b) { return a == b && std::signbit(a) == std::signbit(b); }

// A real held to the field's range: the unset mark -1 of a field with a check
// box stays, a number beyond a bound becomes that bound, and no number (none
// read, or NaN) the field's default.
float HoldReal(const CondParamRow& field, bool read, float value) {
    const FieldNumbers& numbers = NumbersOf(field);
    if (!read || std::isnan(value)) return numbers.fallback;
    if (field.hasCheckBox == 1 && value == -1.0f) return value;
    if (value < numbers.low) return numbers.low;
    if (value > numbers.high) return numbers.high;
    return value == 0.0f ? 0.0f : value;  // no "-0"
}

// An integer held likewise; its bounds are the editor's, the range texts cut to integers.
long HoldInt(const CondParamRow& field, bool read, long value) {
    const FieldNumbers& numbers = NumbersOf(field);
    if (!read) return static_cast<long>(numbers.fallback);
    if (field.hasCheckBox == 1 && value == -1) return value;
    return std::clamp(value, static_cast<long>(numbers.low), static_cast<long>(numbers.high));
}

// A divide-cut code ("0" or "1", the two choices of its popup) held in place:
// another number becomes the nearer choice, no number the field's default.
// True when it changed.
bool HoldCode(const CondParamRow& field, bool read, char* code, size_t size) {
    int value = 0;
    const bool number = read && ScanC(code, "%d", &value) == 1;
    const int held = number ? std::clamp(value, 0, 1) : static_cast<int>(NumbersOf(field).fallback);
    if (number && held == value) return false;
    FormatC(code, size, "%d", held);
    return true;
}

// The value text of the family's field held to its range into held; false
// when the text stands as it is.
bool HeldValueText(int family, const CondParamRow& field, const char* text, char* held, size_t size) {
    switch (field.valueType) {
        case CondValueInt: {
            long wide = 0;
            int16_t shown = 0;  // as the readers take it
            const bool read = ScanC(text, "%ld", &wide) == 1 && ScanC(text, "%hd", &shown) == 1;
            const long value = HoldInt(field, read, wide);
            if (read && value == shown) return false;
            FormatC(held, size, "%ld", value);
            return true;
        }
        case CondValueReal: {
            float value = 0.0f;
            const bool read = ScanC(text, "%f", &value) == 1;
            const float kept = HoldReal(field, read, value);
            if (read && SameReal(kept, value)) return false;
            FormatC(held, size, "%f", kept);
            return true;
        }
        case CondValueThetaSet: {
            int16_t available = 0;
            float corrections[kThetaCount] = {};
            const int scanned = ScanThetaSet(text, &available, corrections);
            bool changed = scanned < 1 + kThetaCount;
            for (int k = 0; k < kThetaCount; ++k) {
                const float kept = HoldReal(*FindCondParam(family, CondTheta1 + k), scanned >= 2 + k, corrections[k]);
                changed = changed || !SameReal(kept, corrections[k]);
                corrections[k] = kept;
            }
            if (changed) FormatThetaSet(held, size, available, corrections);
            return changed;
        }
        case CondValueDivideSet: {
            DivideCutSet set{};
            const int scanned = ScanDivideCutSet(text, &set);
            bool changed = scanned < 6;
            changed = HoldCode(*FindCondParam(family, CondDirection), scanned >= 2, set.direction,
                               sizeof set.direction) || changed;
            changed = HoldCode(*FindCondParam(family, CondPosition), scanned >= 5, set.position,
                               sizeof set.position) || changed;
            const struct {
                int paramId;
                bool read;
                float* value;
            } reals[] = {{CondLimit, scanned >= 3, &set.limit}, {CondAngle, scanned >= 4, &set.angle},
                         {CondLength, scanned >= 6, &set.length}};
            for (const auto& real : reals) {
                const float kept = HoldReal(*FindCondParam(family, real.paramId), real.read, *real.value);
                changed = changed || !SameReal(kept, *real.value);
                *real.value = kept;
            }
            if (changed) FormatDivideCutSet(held, size, set);
            return changed;
        }
        default: return false;
    }
}

// The family's number or set field of that element name; null for any other element.
const CondParamRow* NumberField(int family, const char* elementName) {
    for (const CondParamRow& field : CondParamTable[family]) {
        if (field.paramId == CondEnd) break;
        if (field.valueType != CondValueList && !IsCondSetMember(field.paramId) &&
            std::strcmp(field.elementName, elementName) == 0)
            return &field;
    }
    return nullptr;
}

// The tool codes each family's tool popup offers, as the file keeps them.
const char* const kRollToolCodes[] = {"PEN", "CT1", "CT2", "CT3", "CT4", "CT5", "PIN", "HLF", nullptr};
const char* const kCt1ToCt7ToolCodes[] = {"PEN", "CT1", "CT2", "CT3", "CT4", "CT5", "CT6", "CT7", nullptr};
const char* const kPellaToolCodes[] = {"PEN", "CT1", "CT2", "CT3", "HLF", nullptr};
// The flatbed tool kinds, by the key of their shown name: the numbers 10 to 15.
const char* const kFlatbedToolKindKeys[] = {"<kMediaTarnToolPenText>",         "<kMediaTarnToolSwivelText>",
                                            "<kMediaTarnToolThetaCutterText>", "<kMediaTarnToolRCutterText>",
                                            "<kMediaTarnToolRecCutterText>",   "<kMediaTarnToolRollerText>", nullptr};

bool IsAmong(const char* text, const char* const* codes) {
    for (; *codes != nullptr; ++codes)
        if (std::strcmp(text, *codes) == 0) return true;
    return false;
}

// Whether the family's plotter is told a tool it has for this text: a code of
// the family's tool popup, or on a flatbed a tool number (and on the Tarn3 a
// tool kind, by number or shown name) the popup offers.
bool IsKnownToolCode(int family, const char* text) {
    int16_t number = 0;
    const bool isNumber = ScanC(text, "%hd", &number) == 1;
    switch (family) {
        case 0: return IsAmong(text, kRollToolCodes);
        case 1: case 7: return isNumber && number >= 1 && number <= 6;
        case 2: return true;  // the milling head is the one tool, whatever the text
        case 3:
            if (isNumber) return (number >= 1 && number <= 6) || (number >= 10 && number <= 15);
            return IsAmong(KeyForText("[TOOL_SETUP_DIALOG]", text), kFlatbedToolKindKeys);
        case 4: return IsAmong(text, kPellaToolCodes);
        default: return IsAmong(text, kCt1ToCt7ToolCodes);
    }
}

// Holds the element's number to its field's range (and a divide-cut code to
// its choices), when the element's name is a number field of the family, and
// a tool code the family does not know to the field's default, which is what
// the tool popups show for it. Every element of a field's name is held, also
// one that no reader takes (a per-media value after the first).
void HoldValue(DOMTree* tree, XmlNodeRef element, const char* elementName, int family) {
    if (family < 0 || family >= kCondFamilyCount) return;
    const CondParamRow* tool = FindCondParam(family, CondTool);
    const bool isTool = tool != nullptr && std::strcmp(tool->elementName, elementName) == 0;
    const CondParamRow* field = isTool ? tool : NumberField(family, elementName);
    if (field == nullptr) return;
    char text[kConditionTextSize];
    char held[kConditionTextSize];
    RaiseIfError(tree->GetNodeText(element, text, sizeof text));
    if (isTool) {
        if (!IsKnownToolCode(family, text)) RaiseIfError(tree->SetNodeText(element, tool->defaultText));
        return;
    }
    if (HeldValueText(family, *field, text, held, sizeof held)) RaiseIfError(tree->SetNodeText(element, held));
}

// The entry's name cut to the name limit at a character boundary and made
// unique among names, which then holds it too.
void SettleName(DOMTree* tree, XmlNodeRef nameNode, ConditionNames* names) {
    char name[kConditionTextSize];
    RaiseIfError(tree->GetNodeText(nameNode, name, sizeof name));
    const size_t length = std::strlen(name);
    name[Utf8PrefixLength(name, kConditionNameMax)] = '\0';
    if (MakeUniqueNameAmong(names, name) == OverlapedMediaNameErr || std::strlen(name) != length)
        RaiseIfError(tree->SetNodeText(nameNode, name));
    names->taken.insert(name);
}

// Whether an element of this name comes before `field` among the family's
// per-row elements.
bool IsEarlierRowElement(int family, const CondParamRow& field, const char* name) {
    for (const CondParamRow& earlier : CondParamTable[family]) {
        if (&earlier == &field || earlier.paramId == CondEnd) return false;
        if (earlier.scope == CondScopePerRow && !IsCondSetMember(earlier.paramId) &&
            std::strcmp(earlier.elementName, name) == 0)
            return true;
    }
    return false;
}

// Adds the row's missing element of `field` where the family's order puts
// it: after the last of the row's elements that come before it, else first;
// elements of other names keep their places.
void InsertInFamilyOrder(DOMTree* tree, XmlNodeRef row, int family, const CondParamRow& field) {
    std::vector<XmlNodeRef> children;
    RaiseIfError(tree->GetChildElements(row, &children));
    size_t next = 0;
    for (size_t k = 0; k < children.size(); ++k) {
        char name[kConditionTextSize];
        RaiseIfError(tree->GetNodeName(children[k], name, sizeof name));
        if (IsEarlierRowElement(family, field, name)) next = k + 1;
    }
    XmlNodeRef added;
    if (next < children.size())
        RaiseIfError(tree->InsertNewElementBefore(children[next], field.elementName, NewCondElementText(field),
                                                  &added));
    else RaiseIfError(tree->AppendNewElement(row, field.elementName, NewCondElementText(field), &added));
}

// Gives every row under element each per-row element of the family it
// lacks, and every entry each per-media element it lacks, holding what a new
// entry holds, in the family's order. Readers take a row's value as the k-th
// element of its name in the entry: without this a row lacking one would read
// the next row's, and the last row none.
void CompleteRows(DOMTree* tree, XmlNodeRef element, int family) {
    if (family < 0 || family >= kCondFamilyCount) return;
    std::vector<XmlNodeRef> elements;
    RaiseIfError(tree->GetDescendantElements(element, &elements));
    elements.insert(elements.begin(), element);
    std::vector<XmlNodeRef> entries, rows;
    for (XmlNodeRef node : elements) {
        char name[kConditionTextSize];
        RaiseIfError(tree->GetNodeName(node, name, sizeof name));
        if (std::strcmp(name, kEntryName) == 0) entries.push_back(node);
        if (std::strcmp(name, kRowName) == 0) rows.push_back(node);
    }
    const auto holds = [tree](XmlNodeRef node, const char* name) {
        int count = 0;
        RaiseIfError(tree->CountElementsByTagName(node, name, &count));
        return count > 0;
    };
    for (const CondParamRow& field : CondParamTable[family]) {
        if (field.paramId == CondEnd) break;
        if (IsCondSetMember(field.paramId)) continue;
        XmlNodeRef added;
        if (field.scope == CondScopePerMedia) {
            for (XmlNodeRef entry : entries) {
                XmlNodeRef firstRow;
                if (holds(entry, field.elementName) || tree->GetElementByTagName(entry, kRowName, 0, &firstRow) != 0)
                    continue;
                RaiseIfError(tree->InsertNewElementBefore(firstRow, field.elementName, NewCondElementText(field),
                                                          &added));
            }
        } else {
            for (XmlNodeRef row : rows)
                if (!holds(row, field.elementName)) InsertInFamilyOrder(tree, row, family, field);
        }
    }
}

// Settles every element under element: each entry's name in document order
// (the first entry of a name keeps it), and every value of the family.
void SettleElements(DOMTree* tree, XmlNodeRef element, int family, ConditionNames* names) {
    CompleteRows(tree, element, family);
    std::vector<XmlNodeRef> elements;
    RaiseIfError(tree->GetDescendantElements(element, &elements));
    for (XmlNodeRef node : elements) {
        char name[kConditionTextSize];
        RaiseIfError(tree->GetNodeName(node, name, sizeof name));
        XmlNodeRef nameNode;
        if (std::strcmp(name, kEntryName) == 0) {
            if (tree->GetElementByTagName(node, "Name", 0, &nameNode) == 0) SettleName(tree, nameNode, names);
        } else {
            HoldValue(tree, node, name, family);
        }
    }
}

// Settles list i as a whole, its values by the family whose file it holds.
void SettleEntries(int index, int family) {
    DOMTree* list = List(index);
    ConditionNames names;
    SettleElements(list, Root(list), family, &names);
}

// Whether a file with this root may fill list i (replace also takes a
// roll-cutter file into list 5).
bool RootBelongsTo(int index, const char* root, bool replacing) {
    const char* own = ConditionListRootName(index);
    if (own != nullptr && std::strcmp(root, own) == 0) return true;
    if (index == 3 && std::strcmp(root, ConditionListRootName(1)) == 0) return true;
    return replacing && index == 5 && std::strcmp(root, kRollCutterRoot) == 0;
}

// Moves the entries of the file at path to the end of list i.
void MoveEntriesFromFile(int index, const char* path, bool replacing) {
    DOMTree* list = List(index);
    auto file = std::make_unique<DOMTree>();
    RaiseIfError(file->Create() != 0 ? UnknownError : 0);
    RaiseIfError(file->Load(path));
    XmlNodeRef fileRoot = Root(file.get());
    char rootName[kConditionTextSize];
    RaiseIfError(file->GetNodeName(fileRoot, rootName, sizeof rootName));
    if (!RootBelongsTo(index, rootName, replacing)) RaiseIfError(CutConditionFileFormatErr);

    int count = 0;
    RaiseIfError(file->CountElementsByTagName(fileRoot, kEntryName, &count));
    // The list's names, read once and kept up to date as entries arrive.
    ConditionNames names = ConditionNameSet(index);
    for (int k = 0; k < count; ++k) {
        XmlNodeRef entry;
        RaiseIfError(file->GetElementByTagName(fileRoot, kEntryName, 0, &entry));
        XmlNodeRef nameNode;
        RaiseIfError(file->GetElementByTagName(entry, "Name", 0, &nameNode));
        SettleName(file.get(), nameNode, &names);
        if (UsesVersionTwo(index)) {
            // Without its version a flatbed file cannot be told to need the upgrade.
            int version = 0;
            if (file->GetIntAttribute(fileRoot, "version", &version) != 0)
                RaiseIfError(FileContentFailure(path, "<kConditionFileNoVersionMsg>"));
            if (version != 2) AppendUpgradeDivideCut(file.get(), entry);
        }
        // entries nested in it, and its values: a roll cutter's by its own tool codes until they are renamed
        SettleElements(file.get(), entry, std::strcmp(rootName, kRollCutterRoot) == 0 && index == 5 ? 0 : index,
                       &names);
        XmlNodeRef moved;
        RaiseIfError(list->AppendChildNode(Root(list), entry, &moved));
        AddEntryNames(list, moved, &names);
    }
}

// Copies at most size-1 bytes of a stored field that may lack its terminator.
void CopyBounded(char* out, size_t outSize, const unsigned char* field, size_t fieldSize) {
    const size_t length = strnlen(reinterpret_cast<const char*>(field), fieldSize);
    const size_t kept = length < outSize - 1 ? length : outSize - 1;
    std::memcpy(out, field, kept);
    out[kept] = '\0';
}

}  // namespace

// ---- Legacy records -----------------------------------------------------------

const LegacyMediaKeys& LegacyKeysOf(int index) { return index == 0 || index == 5 ? kRovaKeys : kTarnKeys; }

bool HasLegacyRecords(int index) { return index == 0 || index == 5 || index == 1 || index == 3; }

LegacyMediaRecord DecodeLegacyMediaRecord(const unsigned char b[kLegacyRecordSize]) {
    LegacyMediaRecord record{};
    CopyBounded(record.name, sizeof record.name, b, 64);
    CopyBounded(record.tool, sizeof record.tool, b + 64, 32);
    record.speed = static_cast<int16_t>(b[96] | (b[97] << 8));
    record.press = static_cast<int16_t>(b[98] | (b[99] << 8));
    const uint32_t bits = static_cast<uint32_t>(b[100]) | static_cast<uint32_t>(b[101]) << 8 |
                          static_cast<uint32_t>(b[102]) << 16 | static_cast<uint32_t>(b[103]) << 24;
    std::memcpy(&record.offset, &bits, sizeof bits);
    return record;
}

MediaConditionRecord WidenLegacyMediaRecord(const LegacyMediaRecord& legacy) {
    MediaConditionRecord record{};
    CopyUtf8Cut(record.name, sizeof record.name, legacy.name);
    CopyUtf8Cut(record.tool, sizeof record.tool, legacy.tool);
    record.speed = legacy.speed;
    record.press = legacy.press;
    record.offset = legacy.offset;
    record.divideCut.available = 0;
    std::strcpy(record.divideCut.direction, "1");
    record.divideCut.limit = 30.0f;
    record.divideCut.angle = 20.0f;
    std::strcpy(record.divideCut.position, "1");
    record.divideCut.length = 10.0f;
    return record;
}

// ---- Loading ------------------------------------------------------------------

int32_t LoadConditionList(int index, const char* path, int32_t* conversionSaved) {
    bool rollCutterFile = false;
    const int32_t code = CatchErrors([&] {
        RaiseIfError(NewConditionList(index));
        DOMTree* list = List(index);
        RaiseIfError(list->Load(path));
        XmlNodeRef root = Root(list);
        if (UsesVersionTwo(index)) {
            int version = 0;
            RaiseIfError(list->GetIntAttribute(root, "version", &version));
            if (version != 2) {
                RaiseIfError(list->SetIntAttribute(root, "version", 2));
                AppendUpgradeDivideCut(list, root);
            }
        }
        if (index == 5) {
            char rootName[128];
            RaiseIfError(list->GetNodeName(root, rootName, sizeof rootName));
            rollCutterFile = std::strcmp(rootName, kRollCutterRoot) == 0;
        }
        // A roll cutter's file holds the roll cutter's tool codes until they are renamed.
        if (index < kCondFamilyCount) SettleEntries(index, rollCutterFile ? 0 : index);
    });
    if (code != 0) {
        FreeConditionList(index);
        return code;
    }
    if (rollCutterFile) {
        // The list holds what could be converted; only a failed save is worth
        // telling, as the conversion is done again until list 5's file is written.
        ReplaceConditionListFromFile(5, path);
        RenameOldToolNames(5);
        const int32_t saved = SaveCurrentConditions(5);
        if (conversionSaved != nullptr) *conversionSaved = saved;
    }
    return 0;
}

bool ListRootBelongs(int index) {
    DOMTree* list = index >= 0 && index < kConditionListCount ? gSettings->conditionLists[index] : nullptr;
    XmlNodeRef root;
    char name[kConditionTextSize];
    if (list == nullptr || list->GetDocumentElement(&root) != 0 || list->GetNodeName(root, name, sizeof name) != 0)
        return false;
    return RootBelongsTo(index, name, true);
}

// ---- Import and replacement ------------------------------------------------------

int32_t ImportConditionFile(int index, const char* path) {
    return CatchErrors([&] {
        if (index < 0 || index >= kFamilyCount) RaiseIfError(UnknownError);
        MoveEntriesFromFile(index, path, false);
    });
}

int32_t ReplaceConditionListFromFile(int index, const char* path) {
    return CatchErrors([&] {
        if (index < 0 || index >= kFamilyCount) RaiseIfError(UnknownError);
        List(index);
        RaiseIfError(NewConditionList(index));
        MoveEntriesFromFile(index, path, true);
    });
}

int32_t RenameOldToolNames(int index) {
    if (index != 5) return 0;
    return CatchErrors([&] {
        DOMTree* list = List(index);
        XmlNodeRef root = Root(list);
        int entries = 0;
        RaiseIfError(list->CountElementsByTagName(root, kEntryName, &entries));
        for (int n = 0; n < entries; ++n) {
            XmlNodeRef entry;
            RaiseIfError(list->GetElementByTagName(root, kEntryName, n, &entry));
            int rows = 0;
            RaiseIfError(list->CountElementsByTagName(entry, kRowName, &rows));
            // Every row: an old name left in a later row would mean another tool in list 5.
            for (int r = 0; r < rows; ++r) {
                XmlNodeRef row;
                XmlNodeRef tool;
                RaiseIfError(list->GetElementByTagName(entry, kRowName, r, &row));
                if (list->GetElementByTagName(row, "Tool", 0, &tool) != 0) continue;
                char text[128];
                RaiseIfError(list->GetNodeText(tool, text, sizeof text));
                for (const ToolRename& rename : kToolRenames) {
                    if (std::strcmp(text, rename.oldName) != 0) continue;
                    RaiseIfError(list->SetNodeText(tool, rename.newName));
                    break;  // a renamed text is not matched again
                }
            }
        }
    });
}

// ---- Legacy conversion -----------------------------------------------------------

int32_t AppendLegacyMediaRecord(int index, int entryIndex, int rowIndex, const MediaConditionRecord& record) {
    return CatchErrors([&] {
        DOMTree* list = List(index);
        XmlNodeRef root = Root(list);
        XmlNodeRef entry;
        const bool entryExists = list->GetElementByTagName(root, kEntryName, entryIndex, &entry) == 0;
        XmlNodeRef added;
        if (rowIndex == 0 || !entryExists) {
            if (entryExists)
                RaiseIfError(list->InsertNewElementBefore(entry, kEntryName, nullptr, &added));
            else
                RaiseIfError(list->AppendNewElement(root, kEntryName, "", &added));
            entry = added;
            RaiseIfError(list->AppendNewElement(entry, "Name", record.name, &added));
        }
        XmlNodeRef before;
        XmlNodeRef row;
        if (list->GetElementByTagName(entry, kRowName, rowIndex, &before) == 0)
            RaiseIfError(list->InsertNewElementBefore(before, kRowName, nullptr, &row));
        else
            RaiseIfError(list->AppendNewElement(entry, kRowName, "", &row));

        char text[kConditionTextSize];
        RaiseIfError(list->AppendNewElement(row, "Tool", record.tool, &added));
        FormatC(text, sizeof text, "%hd", record.speed);
        RaiseIfError(list->AppendNewElement(row, "Speed", text, &added));
        FormatC(text, sizeof text, "%hd", record.press);
        RaiseIfError(list->AppendNewElement(row, "Press", text, &added));
        FormatC(text, sizeof text, "%f", record.offset);
        RaiseIfError(list->AppendNewElement(row, "Offset", text, &added));
        FormatThetaSet(text, sizeof text, record.thetaAvailable, record.theta);
        RaiseIfError(list->AppendNewElement(row, "Theta", text, &added));
        if (index == 1 || index == 3 || index == 7) {
            FormatDivideCutSet(text, sizeof text, record.divideCut);
            RaiseIfError(list->AppendNewElement(row, "DivideCut", text, &added));
        }
    });
}

int32_t ConvertLegacyMediaList(int index) {
    const int32_t code = CatchErrors([&] {
        std::vector<unsigned char> data;
        int32_t count = 0;
        if (HasLegacyRecords(index)) {
            const LegacyMediaKeys& keys = LegacyKeysOf(index);
            RaiseIfError(GetIntPref(keys.count, &count));
            if (count > kLegacyRecordsMax) RaiseIfError(UnknownError);
            if (count < 0) count = 0;
            data.resize(static_cast<size_t>(count) * kLegacyRecordSize);
            // A block shorter than the count says fails the read.
            if (count > 0 && GetBlockPref(keys.data, data.data(), data.size()) != 0) RaiseIfError(UnknownError);
        }
        RaiseIfError(NewConditionList(index));
        for (int k = 0; k < count; ++k) {
            const LegacyMediaRecord legacy = DecodeLegacyMediaRecord(&data[static_cast<size_t>(k) * kLegacyRecordSize]);
            RaiseIfError(AppendLegacyMediaRecord(index, k, 0, WidenLegacyMediaRecord(legacy)));
        }
        // The roll-cutter records name their tools as list 0 does; list 5 knows them by its own names.
        RaiseIfError(RenameOldToolNames(index));
        SettleEntries(index, index);
    });
    if (code != 0) FreeConditionList(index);
    return code;
}

}  // namespace plexant
