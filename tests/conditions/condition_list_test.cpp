// Condition parameters, file shapes and list operations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "shell/c_locale.h"
#include "support/condition_fixture.h"

namespace plexant::testing {
namespace {

// Checks the fixed parameter table and the functions that create, load, read, edit and save
// condition lists. The table tests compare rows directly and need no list. The list tests work on
// the lists held by gSettings, so a test makes or loads a list before it reads from it, except
// where the answer for an absent list is the point. Shapes are judged by the exact text a list
// saves, and that text is loaded again to show that nothing is lost. Entries and rows are
// addressed by zero-based index, so an insertion or removal shifts what later calls in the same
// test refer to.
constexpr const char* kDecl = "<?xml version=\"1.0\"?>";

// ---- Parameter table ---------------------------------------------------------

std::string ElementOrder(int family) {
    // Walks the family's rows up to the CondEnd row and joins the element names in table order.
    // Set members are left out because they have no element of their own: family 1 gives
    // "...,Theta,DivideCut", while limit and length live inside the DivideCut text.
    std::string order;
    for (const CondParamRow& row : CondParamTable[family]) {
        if (row.paramId == CondEnd) break;
        if (!IsCondSetMember(row.paramId)) order += std::string(order.empty() ? "" : ",") + row.elementName;
    }
    return order;
}

// Pins per family which elements exist, in which order, and the flags that follow from the family
// or the parameter. Changing a row of the table therefore means changing the rule here that covers
// it.
TEST(CondParamTableTest, FamiliesHoldTheirParameters) {
    const char* roll = "Tool,Speed,Press,Offset";
    const char* flatbed = "Tool,Speed,Press,Offset,Theta,DivideCut";
    const char* orders[kCondFamilyCount] = {
        roll, flatbed, "Tool,Thickness,CutDirection,Speed,Rpm,CuttingDepth,ZSpeed,Milling", flatbed, roll, roll,
        roll, flatbed};
    // SCOPED_TRACE adds the family number to a failure, which the expectations inside the loop
    // would otherwise not show.
    for (int family = 0; family < kCondFamilyCount; ++family) {
        SCOPED_TRACE(family);
        EXPECT_EQ(ElementOrder(family), orders[family]);
        const bool hasTheta = family == 1 || family == 3 || family == 7;
        EXPECT_EQ(FindCondParam(family, CondTheta) != nullptr, hasTheta);
        const CondParamRow* speed = FindCondParam(family, CondSpeed);
        // The assertion must stop the test here, since the next line reads through the pointer.
        ASSERT_NE(speed, nullptr);
        EXPECT_EQ(speed->valueType, family == 2 || family == 7 ? CondValueReal : CondValueInt);
        for (const CondParamRow& row : CondParamTable[family]) {
            if (row.paramId == CondEnd) break;
            EXPECT_EQ(row.scope == CondScopePerMedia, row.paramId == CondThickness);
            // This range test relies on the numeric order of the parameter ids: an id inserted
            // between CondDirection and CondLength falls under the rule as well.
            if (row.paramId >= CondDirection && row.paramId <= CondLength) {
                EXPECT_EQ(row.perColumnEditor, 0);
            }
            // The four roll-cutter families have no check per column at all; in the others only
            // the divide-cut and milling rows lack it.
            const bool rowBoxOff = family == 0 || family == 4 || family == 5 || family == 6 ||
                                   row.paramId == CondDivideCut || row.paramId == CondMilling;
            EXPECT_EQ(row.perColumnCheck, rowBoxOff ? 0 : 1) << row.elementName;
        }
    }
    // The pointer difference shows that FindCondParam returns a row inside the table and not a
    // copy. In family 2, Tool, Thickness and CutDirection take slots 0 to 2, so Speed is at 3.
    EXPECT_EQ(FindCondParam(2, CondSpeed) - CondParamTable[2], 3);
    // Index 8 is a list without parameters of its own (the favorites made further down), so a
    // lookup there must give null instead of reading past the families.
    EXPECT_EQ(FindCondParam(8, CondTool), nullptr);
}

TEST(CondParamTableTest, DerivedFamiliesDifferOnlyWhereTheyShould) {
    // Compares field by field, with the id first. If the other table ended early, its CondEnd id
    // would already differ and the comparison would stop before strcmp reads that row's texts.
    // Scope and perColumnEditor are not compared.
    auto same = [](const CondParamRow& a, const CondParamRow& b) {
        return a.paramId == b.paramId && std::strcmp(a.elementName, b.elementName) == 0 &&
               std::strcmp(a.defaultText, b.defaultText) == 0 && std::strcmp(a.minText, b.minText) == 0 &&
               std::strcmp(a.maxText, b.maxText) == 0 && a.valueType == b.valueType && a.decimals == b.decimals &&
               a.smallStep == b.smallStep && a.largeStep == b.largeStep && a.hasCheckBox == b.hasCheckBox &&
               std::strcmp(a.labelKey, b.labelKey) == 0 && a.perColumnCheck == b.perColumnCheck;
    };
    // Compares slot by slot, so families 3 and 7 must keep family 1's row order, not just its set
    // of parameters. The parameters skipped for a family are those whose ranges or defaults may
    // differ there.
    for (int slot = 0; CondParamTable[1][slot].paramId != CondEnd; ++slot) {
        const int id = CondParamTable[1][slot].paramId;
        if (id != CondLimit && id != CondLength) {
            EXPECT_TRUE(same(CondParamTable[1][slot], CondParamTable[3][slot])) << slot;
        }
        if (id != CondSpeed && id != CondPress) {
            EXPECT_TRUE(same(CondParamTable[1][slot], CondParamTable[7][slot])) << slot;
        }
    }
    // Family 5 must equal family 0 in every slot, while 4 and 6 may differ in speed and press;
    // their default speed, for instance, is 20 instead of 30.
    for (int slot = 0; CondParamTable[0][slot].paramId != CondEnd; ++slot) {
        const int id = CondParamTable[0][slot].paramId;
        EXPECT_TRUE(same(CondParamTable[0][slot], CondParamTable[5][slot])) << slot;
        if (id != CondSpeed && id != CondPress) {
            EXPECT_TRUE(same(CondParamTable[0][slot], CondParamTable[4][slot])) << slot;
            EXPECT_TRUE(same(CondParamTable[0][slot], CondParamTable[6][slot])) << slot;
        }
    }
    // Spot checks on the rows that the loops above skipped, so that an exempted row is not left
    // without any check of its value.
    EXPECT_STREQ(FindCondParam(3, CondLimit)->minText, "10");
    EXPECT_STREQ(FindCondParam(3, CondLength)->minText, "5");
    EXPECT_STREQ(FindCondParam(7, CondPress)->maxText, "1500");
    EXPECT_STREQ(FindCondParam(6, CondPress)->maxText, "450");
}

// ---- Shapes of new lists and round trips --------------------------------------

class ConditionListTest : public ConditionTest {};

// Each case makes a list of one default entry and compares the saved file byte for byte, then
// loads that file and saves it again. Equal texts on the second save show that loading neither
// drops nor normalizes anything, such as the F of "0.3F" or the escaped tool text of the milling
// list.
TEST_F(ConditionListTest, NewEntriesHaveTheShapeOfTheirList) {
    // clang-format off
    const struct {
        int index;
        const char* name;
        const char* expected;
    } cases[] = {
        {0, "Film", "<RovaCutConditionList version=\"1.00\"><CutCondition><Name>Film</Name><Condition><Tool>CT1</Tool><Speed>30</Speed><Press>100</Press><Offset>0.3F</Offset></Condition></CutCondition></RovaCutConditionList>"},
        {1, "Vinyl", "<TarnCutConditionList version=\"2.00\"><CutCondition><Name>Vinyl</Name><Condition><Tool>1</Tool><Speed>30</Speed><Press>100</Press><Offset>0.3F</Offset><Theta>Available=0,[0.0][0.0][0.0][0.0][0.0][0.0]</Theta><DivideCut>Available=0,[1][30.0][20.0][1][10.0]</DivideCut></Condition></CutCondition></TarnCutConditionList>"},
        {2, "Board", "<Tarn3MCutConditionList version=\"1.00\"><CutCondition><Name>Board</Name><Thickness>3</Thickness><Condition><Tool>&lt;kMediaTarnToolMillngText&gt;</Tool><CutDirection>&lt;kMediaUpCutText&gt;</CutDirection><Speed>3</Speed><Rpm>30</Rpm><CuttingDepth>3</CuttingDepth><ZSpeed>10</ZSpeed><Milling>3</Milling></Condition></CutCondition></Tarn3MCutConditionList>"},
        {3, "V", "<Tarn3CutConditionList version=\"2.00\"><CutCondition><Name>V</Name><Condition><Tool>1</Tool><Speed>30</Speed><Press>100</Press><Offset>0.3F</Offset><Theta>Available=0,[0.0][0.0][0.0][0.0][0.0][0.0]</Theta><DivideCut>Available=0,[1][30.0][20.0][1][10.0]</DivideCut></Condition></CutCondition></Tarn3CutConditionList>"},
        {4, "V", "<PellaCutConditionList version=\"1.00\"><CutCondition><Name>V</Name><Condition><Tool>CT1</Tool><Speed>20</Speed><Press>100</Press><Offset>0.3F</Offset></Condition></CutCondition></PellaCutConditionList>"},
        {5, "V", "<Rova2CutConditionList version=\"1.00\"><CutCondition><Name>V</Name><Condition><Tool>CT1</Tool><Speed>30</Speed><Press>100</Press><Offset>0.3F</Offset></Condition></CutCondition></Rova2CutConditionList>"},
        {6, "V", "<RovaPCCutConditionList version=\"1.00\"><CutCondition><Name>V</Name><Condition><Tool>CT1</Tool><Speed>20</Speed><Press>100</Press><Offset>0.3F</Offset></Condition></CutCondition></RovaPCCutConditionList>"},
        {7, "V", "<TarnexCutConditionList version=\"1.00\"><CutCondition><Name>V</Name><Condition><Tool>1</Tool><Speed>20</Speed><Press>100</Press><Offset>0.3F</Offset><Theta>Available=0,[0.0][0.0][0.0][0.0][0.0][0.0]</Theta><DivideCut>Available=0,[1][30.0][20.0][1][10.0]</DivideCut></Condition></CutCondition></TarnexCutConditionList>"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        MakeList(c.index, {c.name});
        // Saved also leaves the text in list.xml of the scratch folder; the lint and the load
        // below read that file, so this call has to come first.
        const std::string saved = Saved(c.index);
        EXPECT_EQ(saved, kDecl + std::string(c.expected));
        EXPECT_EQ(XmlLint(scratch_.File("list.xml"), true), 0);
        ASSERT_EQ(LoadList(c.index, scratch_.File("list.xml")), 0);
        // Goes to another file name so that the list just loaded is not written over its own
        // source.
        EXPECT_EQ(Saved(c.index, "again.xml"), saved);
    }
    // The favorites list starts without entries, so its root is written as a single self-closing
    // element after the declaration.
    ASSERT_EQ(NewConditionList(8), 0);
    EXPECT_EQ(Saved(8), kDecl + std::string("<FavoriteCutConditionList version=\"1.00\"/>"));
    EXPECT_EQ(XmlLint(scratch_.File("list.xml"), true), 0);
}

TEST_F(ConditionListTest, AwkwardNamesSurviveTheRoundTrip) {
    // Markup characters, multibyte UTF-8, outer blanks and both kinds of quote: each would be
    // changed by a missing escape, a byte-wise cut or trimming.
    const char* names[] = {"A&B", "<kVinyl>", "Caf\xC3\xA9 \xE6\xBC\xA2\xE5\xAD\x97", "  padded ", "quote\"'"};
    ASSERT_EQ(NewConditionList(0), 0);
    // Inserting at the current count appends, so entry n ends up holding names[n], which the loop
    // after the reload relies on.
    for (const char* name : names) ASSERT_EQ(AddConditionWithDefaults(0, ConditionCount(0), name), 0);
    // Called only for the file it writes; the returned text is not needed.
    Saved(0);
    EXPECT_EQ(XmlLint(scratch_.File("list.xml"), true), 0);
    ASSERT_EQ(LoadList(0, scratch_.File("list.xml")), 0);
    for (int n = 0; n < 5; ++n) {
        char name[kConditionTextSize];
        EXPECT_STREQ(ConditionName(0, n, name, sizeof name), names[n]);
        // The lookup takes the plain name, not its escaped form: "A&B" finds the entry that the
        // file stores with an entity.
        EXPECT_EQ(FindCondition(0, names[n]), n);
    }
}

// Holds the shipped default files to the same rules as the code: the root name and version the
// program expects, at least two media, distinct names, and numbers within the table's ranges.
TEST_F(ConditionListTest, DefaultFilesMatchTheirListsAndRanges) {
    for (int index = 0; index < kCondFamilyCount; ++index) {
        SCOPED_TRACE(index);
        const std::string path = std::string(PLEXANT_SOURCE_DIR) + "/resources/" + DefaultConditionFileName(index);
        EXPECT_EQ(XmlLint(path, true), 0);
        ASSERT_EQ(LoadList(index, path), 0);
        XmlNodeRef root;
        ASSERT_EQ(gSettings->conditionLists[index]->GetDocumentElement(&root), 0);
        EXPECT_STREQ(root.name(), ConditionListRootName(index));
        int version = 0;
        ASSERT_EQ(gSettings->conditionLists[index]->GetIntAttribute(root, "version", &version), 0);
        EXPECT_EQ(version, ConditionListVersion(index));
        ASSERT_GE(ConditionCount(index), 2);
        for (int n = 0; n < ConditionCount(index); ++n) {
            char name[kConditionTextSize];
            ConditionName(index, n, name, sizeof name);
            // FindCondition gives one index for a given name, so two entries sharing a name could
            // not both get their own index back.
            EXPECT_EQ(FindCondition(index, name), n);  // unique
            for (const CondParamRow& row : CondParamTable[index]) {
                if (row.paramId == CondEnd) break;
                // Only numbers with an element of their own can be read this way. Texts such as
                // Theta have no numeric range, and set members are part of the DivideCut text.
                if ((row.valueType != CondValueInt && row.valueType != CondValueReal) || IsCondSetMember(row.paramId))
                    continue;
                // The limits come from the table as text and are scanned like the values. Only row
                // 0 of each medium is checked here.
                float value = -99, low = 0, high = 0;
                ASSERT_EQ(ReadConditionParamFloat(index, n, 0, row.paramId, &value), 0) << row.elementName;
                ScanC(row.minText, "%f", &low);
                ScanC(row.maxText, "%f", &high);
                EXPECT_TRUE(value >= low && value <= high) << name << " " << row.elementName << " " << value;
            }
        }
    }
}

// ---- Reading -------------------------------------------------------------------

TEST_F(ConditionListTest, ValuesReadInTheirTextForms) {
    // A new entry stores its offset as "0.3F", so the first read below shows that the trailing F
    // does not disturb the number.
    MakeList(1, {"Vinyl"});
    float offset = 0;
    ASSERT_EQ(ReadConditionParamFloat(1, 0, 0, CondOffset, &offset), 0);
    EXPECT_FLOAT_EQ(offset, 0.3f);
    ASSERT_EQ(WriteConditionParam(1, 0, 0, CondOffset, "-1.000000"), 0);
    ASSERT_EQ(ReadConditionParamFloat(1, 0, 0, CondOffset, &offset), 0);
    EXPECT_FLOAT_EQ(offset, -1.0f);

    // The five brackets are read in the order direction, limit, angle, position, length. Direction
    // and position stay texts, while the other three become floats.
    ASSERT_EQ(WriteConditionParam(1, 0, 0, CondDivideCut, "Available=1,[1][50.0][45.0][0][12.5]"), 0);
    DivideCutSet set{};
    ASSERT_EQ(ReadDivideCutSet(1, 0, 0, &set), 0);
    EXPECT_EQ(set.available, 1);
    EXPECT_STREQ(set.direction, "1");
    EXPECT_FLOAT_EQ(set.limit, 50.0f);
    EXPECT_FLOAT_EQ(set.angle, 45.0f);
    EXPECT_STREQ(set.position, "0");
    EXPECT_FLOAT_EQ(set.length, 12.5f);

    // A Theta text that stops matching leaves the later fields alone.
    ASSERT_EQ(WriteConditionParam(1, 0, 0, CondTheta, "Available=1,[0.5][x]"), 0);
    int16_t available = 0;
    // 9 occurs nowhere in the text, so a field that still holds it was not written. The read
    // succeeds all the same; a caller must therefore preset the corrections with values it can
    // live with.
    float corrections[kThetaCount] = {9, 9, 9, 9, 9, 9};
    ASSERT_EQ(ReadThetaSet(1, 0, 0, &available, corrections), 0);
    EXPECT_EQ(available, 1);
    EXPECT_FLOAT_EQ(corrections[0], 0.5f);
    EXPECT_FLOAT_EQ(corrections[1], 9.0f);

    char text[kConditionTextSize];
    EXPECT_EQ(ReadConditionParam(0, 0, 0, CondTheta, text), UnknownError);  // list absent
    MakeList(0, {"Film"});
    EXPECT_EQ(ReadConditionParam(0, 0, 0, CondTheta, text), UnknownError);  // family lacks it
    EXPECT_EQ(ReadConditionParam(0, 0, 1, CondSpeed, text), UnknownError);  // row past the last
    EXPECT_EQ(ReadConditionParam(0, 1, 0, CondSpeed, text), UnknownError);  // entry past the last
}

TEST_F(ConditionListTest, RowsAreTheKthElementOfTheirName) {
    // Row 0 lacks its Theta; Thickness stands inside a row.
    WriteFile(scratch_.File("in.xml"),
              "<Tarn3MCutConditionList version=\"1.00\"><CutCondition><Name>B</Name>"
              "<Condition><Thickness>4</Thickness><Tool>16</Tool></Condition></CutCondition></Tarn3MCutConditionList>");
    ASSERT_EQ(LoadList(2, scratch_.File("in.xml")), 0);
    float thickness = 0;
    // New lists put Thickness beside Name, before the first row. This read shows that a value
    // standing inside a Condition is found too.
    ASSERT_EQ(ReadConditionParamFloat(2, 0, 0, CondThickness, &thickness), 0);
    EXPECT_FLOAT_EQ(thickness, 4.0f);

    WriteFile(scratch_.File("in.xml"),
               "<TarnCutConditionList version=\"2.00\"><CutCondition><Name>V</Name>"
               "<Condition><Tool>1</Tool></Condition>"
               "<Condition><Tool>2</Tool><Theta>Available=1,[1.0][0.0][0.0][0.0][0.0][0.0]</Theta></Condition>"
               "</CutCondition></TarnCutConditionList>");
    ASSERT_EQ(LoadList(1, scratch_.File("in.xml")), 0);
    char text[kConditionTextSize];
    // The row number counts elements of the given name within the entry, not Condition rows. The
    // only Theta belongs to the second row, yet it is element 0, so row 0 gets it and row 1 gets
    // an error. Rows must therefore be complete before row numbers can be relied on.
    ASSERT_EQ(ReadConditionParam(1, 0, 0, CondTheta, text), 0);
    EXPECT_STREQ(text, "Available=1,[1.0][0.0][0.0][0.0][0.0][0.0]");
    EXPECT_EQ(ReadConditionParam(1, 0, 1, CondTheta, text), UnknownError);
    EXPECT_STREQ(ConditionRowTool(1, 0, 1, text, sizeof text), "2");
    SetCurrentConditionListIndex(0);
    SetDefaultToolName(0, "CT1");
    // Row 2 does not exist, so the default tool is returned. It is that of the current list, 0,
    // although the row was asked of list 1.
    EXPECT_STREQ(ConditionRowTool(1, 0, 2, text, sizeof text), "CT1");  // the current list's default
}

TEST_F(ConditionListTest, FindAndFlatRows) {
    // A name that is not found gives the number of entries: 0 for an absent or empty list, 3 for
    // three entries. A result of 0 can therefore also mean "not found", and callers have to
    // compare it with the count. The comparison respects case.
    EXPECT_EQ(FindCondition(0, "x"), 0);
    MakeList(0, {});
    EXPECT_EQ(FindCondition(0, "x"), 0);
    MakeList(0, {"Vinyl", "B", "C"});
    EXPECT_EQ(FindCondition(0, "vinyl"), 3);
    EXPECT_EQ(FindCondition(0, "C"), 2);
    // The last argument selects what is copied: 2 copies the row within its entry, 1 copies the
    // whole entry as a new one.
    ASSERT_EQ(DuplicateConditionOrRow(0, 0, 0, 2), 0);  // Vinyl: 2 rows
    ASSERT_EQ(DuplicateConditionOrRow(0, 2, 0, 2), 0);
    ASSERT_EQ(DuplicateConditionOrRow(0, 2, 0, 2), 0);  // C: 3 rows
    // With 2, 1 and 3 rows, flat rows 0 and 1 belong to entry 0, 2 to entry 1, and 3 to 5 to entry
    // 2. Flat 5 is thus row 5 - 3 = 2 of entry 2, and flat 6 is past the end.
    const struct {
        int flat, entry, row;
        int32_t code;
    } cases[] = {{0, 0, 0, 0}, {1, 0, 1, 0}, {2, 1, 0, 0}, {3, 2, 0, 0}, {5, 2, 2, 0}, {6, -1, -1, UnknownError}};
    for (const auto& c : cases) {
        int entry = -1, row = -1;
        EXPECT_EQ(FlatRowToEntryRow(0, c.flat, &entry, &row), c.code) << c.flat;
        EXPECT_EQ(entry, c.entry) << c.flat;
        EXPECT_EQ(row, c.row) << c.flat;
    }
}

// ---- Editing -------------------------------------------------------------------

TEST_F(ConditionListTest, MakeUniqueConditionName) {
    // This string and the next must outlive the cases, which keep pointers to their characters.
    const std::string long63(63, 'n');
    // 61 ASCII bytes and a two-byte letter: 63 bytes, cut before the letter.
    const std::string accented = std::string(61, 'a') + "\xC3\xA9";
    // The suffix goes onto the name as it stands, and the counter runs on: "Vinyl" clashes and
    // becomes "Vinyl-1", which clashes too and becomes "Vinyl-1-2". For the long names, 62 bytes
    // are kept before "-1"; in the accented one byte 62 is half a letter, so the whole letter goes
    // and 61 remain.
    const struct {
        std::initializer_list<const char*> names;
        std::string in;
        int32_t code;
        std::string out;
    } cases[] = {
        {{"Vinyl"}, "Vinyl", OverlapedMediaNameErr, "Vinyl-1"},
        {{"Vinyl", "Vinyl-1"}, "Vinyl", OverlapedMediaNameErr, "Vinyl-1-2"},
        {{"Film"}, "Vinyl", 0, "Vinyl"},
        {{"x"}, "", MediaNameError, ""},
        {{"A-1", "A"}, "A", OverlapedMediaNameErr, "A-1-2"},  // the scan restarts at entry 0
        {{long63.c_str()}, long63, OverlapedMediaNameErr, std::string(62, 'n') + "-1"},
        {{accented.c_str()}, accented, OverlapedMediaNameErr, std::string(61, 'a') + "-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        MakeList(0, c.names);
        char name[kConditionTextSize];
        // The name is changed in place, so it needs a writable buffer with room for the suffix,
        // not the case's own string.
        std::strcpy(name, c.in.c_str());
        EXPECT_EQ(MakeUniqueConditionName(0, name), c.code);
        EXPECT_EQ(std::string(name), c.out);
    }
}

TEST_F(ConditionListTest, SortDuplicateRemoveRename) {
    MakeList(0, {"b", "B", "a"});
    ASSERT_EQ(SortConditionsByName(0), 0);
    // The order is by character code, which puts capitals before small letters.
    EXPECT_EQ(Names(0), "B,a,b");
    // An entry inside another moves with it: entries c, a, b with b inside a
    // end as a (still holding b), then c.
    const std::string nested = "<RovaCutConditionList><CutCondition><Name>c</Name></CutCondition><CutCondition>"
                               "<Name>a</Name><CutCondition><Name>b</Name></CutCondition></CutCondition>"
                               "</RovaCutConditionList>";
    WriteFile(scratch_.File("nested.xml"), nested);
    // This root carries no version. The list still loads, and saving does not add one, as the
    // expected text below shows.
    ASSERT_EQ(LoadList(0, scratch_.File("nested.xml")), 0);
    ASSERT_EQ(SortConditionsByName(0), 0);
    EXPECT_EQ(Saved(0), "<?xml version=\"1.0\"?><RovaCutConditionList><CutCondition><Name>a</Name><CutCondition>"
                        "<Name>b</Name></CutCondition>"
                        "</CutCondition><CutCondition><Name>c</Name></CutCondition></RovaCutConditionList>");
    MakeList(0, {"A", "B", "C"});
    ASSERT_EQ(DuplicateConditionOrRow(0, 2, 0, 1), 0);
    EXPECT_EQ(Names(0), "A,B,C,C-1");
    // Copies row 0 of "A" to row 1. The copy then gets speed 12, so the speed left after the
    // removal tells which of the two rows went.
    ASSERT_EQ(DuplicateConditionOrRow(0, 0, 0, 2), 0);
    ASSERT_EQ(WriteConditionParam(0, 0, 1, CondSpeed, "12"), 0);
    EXPECT_EQ(ConditionRowCount(0, 0), 2);
    EXPECT_EQ(RemoveConditionOrRow(0, 0, 1), 0);
    EXPECT_EQ(ConditionRowCount(0, 0), 1);
    int16_t speed = 0;
    ASSERT_EQ(ReadConditionParamShort(0, 0, 0, CondSpeed, &speed), 0);
    EXPECT_EQ(speed, 30);  // the edited row went
    ASSERT_EQ(DuplicateConditionOrRow(0, 1, 0, 2), 0);
    // Row 0 stands for the entry as a whole, whereas a higher row number removes just that row.
    EXPECT_EQ(RemoveConditionOrRow(0, 1, 0), 0);  // the whole entry, both rows
    EXPECT_EQ(Names(0), "A,C,C-1");
    ASSERT_EQ(SetConditionName(0, 0, "Z"), 0);
    // The new entry takes index 1 and pushes "C" and "C-1" back by one.
    ASSERT_EQ(AddConditionWithDefaults(0, 1, "New"), 0);
    EXPECT_EQ(Names(0), "Z,New,C,C-1");
    // A selector other than 1 or 2, here 3, is accepted and changes nothing.
    EXPECT_EQ(DuplicateConditionOrRow(0, 0, 0, 3), 0);
    EXPECT_EQ(Names(0), "Z,New,C,C-1");
    EXPECT_EQ(RemoveConditionOrRow(0, 9, 0), UnknownError);
    // List 3 was not made in this test: saving an absent list is a different error from a path
    // that cannot be written, checked next.
    EXPECT_EQ(SaveConditionList(3, scratch_.File("x.xml").c_str()), UnknownError);
    EXPECT_EQ(SaveConditionList(0, scratch_.File("no/folder.xml").c_str()), FileWriteFailed);
}

// Lead bytes of two-byte characters lie in 0x81 to 0x9F and 0xE0 to 0xFC. Both ends of each range
// are tested, with neighbors just outside; the gap between the ranges holds single-byte katakana.
TEST(CodePage932, LeadBytes) {
    EXPECT_TRUE(IsCodePage932LeadByte(0x81));
    EXPECT_TRUE(IsCodePage932LeadByte(0x9F));
    EXPECT_TRUE(IsCodePage932LeadByte(0xE0));
    EXPECT_TRUE(IsCodePage932LeadByte(0xFC));
    EXPECT_FALSE(IsCodePage932LeadByte(0x80));
    EXPECT_FALSE(IsCodePage932LeadByte(0xA0));
    EXPECT_FALSE(IsCodePage932LeadByte(0xFD));
    EXPECT_FALSE(IsCodePage932LeadByte('A'));
}

}  // namespace
}  // namespace plexant::testing
