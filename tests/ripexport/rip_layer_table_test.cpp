// The layer table of the hot-folder output: records from the layers, print
// bounds, the cut copy and its cancels, the hot-folder history.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ripexport/rip_layer_table.h"
#include "shell/errors.h"
#include "shell/length_prefixed.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "support/progress_display.h"
#include "support/rip_export_fixture.h"

namespace plexant::testing {
namespace {

// The title is length-prefixed: byte 0 holds the count and the text follows it. The string is
// built from that count, so no terminating zero is needed.
std::string RecordTitle(const RipLayerRecord& record) {
    return std::string(reinterpret_cast<const char*>(record.title + 1), record.title[0]);
}

class RipLayerTableTest : public RipExportTest {};

// Layers are numbered from the top, while the SVG lists them from the bottom. The long-titled
// layer, loaded last, therefore gives record 0 and "Cut" gives record 1.
TEST_F(RipLayerTableTest, RecordsStartFromThePrintedStateOfVisibleLayersWithArt) {
    const std::string longTitle = std::string(98, 'a') + "\xC3\xA9";  // é would end at byte 100
    Load(
        std::string(
            R"(<g inkscape:groupmode="layer" inkscape:label="Hidden" style="display:none"><rect width="5" height="5"/></g>)") +
        R"(<g inkscape:groupmode="layer" inkscape:label="Empty"></g>)" +
        R"(<g inkscape:groupmode="layer" inkscape:label="Cut" plexant:printable="0"><rect x="10" y="10" width="20" height="20" fill="#0f0" stroke="#000"/></g>)" +
        R"(<g inkscape:groupmode="layer" inkscape:label=")" + longTitle +
        R"("><rect x="100" y="100" width="50" height="50" fill="#f00"/><path d="M0 0 L50 50" )" + kContourStroke +
        "/></g>");
    SelectAllInTransaction();
    ASSERT_EQ(BuildRipLayerTable(nullptr), 0);
    const auto& records = gRipLayerTable.records;
    // Four layers are loaded but only two give records of their own, as the hidden one and the
    // empty one are skipped. The third record comes from the CutContour path, which is taken off
    // the long-titled layer.
    ASSERT_EQ(records.size(), 3u);
    // A title is shortened by whole characters. The 98 letters fit, and the two-byte é that would
    // take bytes 99 and 100 is dropped entirely, so no half character is left at the end.
    EXPECT_EQ(RecordTitle(records[0]), std::string(98, 'a'));
    EXPECT_EQ(records[0].printFlag, 1);
    EXPECT_EQ(records[0].cutLayer, nullptr);
    EXPECT_EQ(RecordTitle(records[1]), "Cut");
    EXPECT_EQ(records[1].cutFlag, 1);
    ASSERT_NE(records[1].cutLayer, nullptr);
    // The cut copy: the square's outline without its stroke, 0.5 mm around for the bounds.
    const auto copy = Children(Root(records[1].cutLayer));
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_FALSE(Style(copy[0]).strokePaint);
    // The edge is 10 - 1.417 = 8.583. If the square's stroke still counted, the edge would lie
    // half a line width further out, far beyond the tolerance.
    EXPECT_NEAR(records[1].cutBounds.left, 10 - 1.4173229f, 1e-4);
    // The layer was loaded as not printable. Building the table keeps that choice in the record's
    // flags and switches the layer itself to printable.
    bool printable = false;
    ASSERT_EQ(sAILayer->GetLayerPrintable(records[1].layer, &printable), 0);
    EXPECT_TRUE(printable);
    // The CutContour lines on a layer and a record of their own, cut.
    EXPECT_EQ(RecordTitle(records[2]), "CutContour");
    EXPECT_EQ(records[2].cutFlag, 1);
    EXPECT_EQ(records[2].printFlag, 0);
}

TEST_F(RipLayerTableTest, PrintBoundsOfAClipGroupAreItsClipsBounds) {
    // The clip spans 100 to 120 and the red square under it 50 to 250, so counting the clipped art
    // would put the right edge at 250 instead of 120.
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="L"><rect x="0" y="0" width="10" height="10" fill="#000"/>)"
         R"(<g plexant:clip="1"><rect x="100" y="100" width="20" height="20" fill="none" plexant:clip="1"/>)"
         R"(<rect x="50" y="50" width="200" height="200" fill="#f00"/></g></g>)");
    hostsdk::RealRect bounds{};
    ASSERT_EQ(LayerPrintBounds(Layer(0), &bounds), 0);
    constexpr float m = 1.4173229f;
    EXPECT_NEAR(bounds.left, 0 - m, 1e-4);
    EXPECT_NEAR(bounds.right, 120 + m, 1e-4);
    // The height joins the black square (0 to 10) with the clip (100 to 120), which gives 120,
    // plus the margin at both ends. Comparing the difference keeps the check free of where the
    // vertical axis starts.
    EXPECT_NEAR(bounds.top - bounds.bottom, 120 + 2 * m, 1e-4);
}

// Art the job does not show, on a hidden sublayer, below one, or hidden
// itself, is counted neither in a printed layer's print bounds nor in a cut
// layer's cut bounds, which both job files and the dialog's sizes span: the
// layer as the command readies it gives the bounds it has without that art.
TEST_F(RipLayerTableTest, BoundsLeaveHiddenArtOut) {
    const std::string shown = R"(<g inkscape:groupmode="layer" inkscape:label="Sub">)"
                              R"(<rect x="100" y="100" width="50" height="40" fill="#0f0"/></g>)";
    // Every hidden shape lies outside the shown rectangle, which spans 100 to 150 across, so
    // counting it would move at least one edge of the bounds.
    const struct {
        const char* name;
        std::string hidden;
    } places[] = {
        {"a hidden sublayer", R"(<g inkscape:groupmode="layer" inkscape:label="Hidden4" style="display:none">)"
                              R"(<rect x="10" y="10" width="5" height="5" fill="#000"/></g>)"},
        {"below a hidden sublayer", R"(<g inkscape:groupmode="layer" inkscape:label="Hidden" style="display:none">)"
                                    R"(<g inkscape:groupmode="layer" inkscape:label="Inner">)"
                                    R"(<rect x="300" y="300" width="5" height="5" fill="#000"/></g></g>)"},
        {"a hidden path", R"(<path d="M400 10 L420 30" stroke="#000" fill="#000" style="display:none"/>)"},
        {"in a hidden group", R"(<g style="display:none"><rect x="0" y="300" width="5" height="5" fill="#000"/></g>)"},
    };
    // The layer's bounds as the command's table gives them: print bounds when printed, else the cut copy's.
    const auto bounds = [this](const std::string& art, bool printed) {
        Load(std::string(R"(<g inkscape:groupmode="layer" inkscape:label="Art")") +
             (printed ? "" : R"( plexant:printable="0")") + ">" + art + "</g>");
        SelectAllInTransaction();
        // The order matters: hidden art has to be gone from the layer before the table measures
        // it.
        EXPECT_EQ(PrepareRipLayer(Layer(0)), 0);
        EXPECT_EQ(MarkSubLayersPrinted(Layer(0)), 0);
        EXPECT_EQ(BuildRipLayerTable(nullptr), 0);
        EXPECT_EQ(gRipLayerTable.records.size(), 1u);
        // EXPECT_EQ does not stop the test, and ASSERT_EQ cannot be used in a lambda that returns
        // a value, so an empty table is caught here before record 0 is read. The zero bounds then
        // fail the caller's comparisons.
        if (gRipLayerTable.records.empty()) return hostsdk::RealRect{};
        const RipLayerRecord& record = gRipLayerTable.records[0];
        return printed ? record.printBounds : record.cutBounds;
    };
    constexpr float m = 1.4173229f;
    for (bool printed : {true, false}) {
        const hostsdk::RealRect without = bounds(shown, printed);
        // The reference bounds are first checked against known numbers, 98.58 and 151.42.
        // Otherwise two equally wrong results could agree with each other below.
        EXPECT_NEAR(without.left, 100 - m, 1e-3);
        EXPECT_NEAR(without.right, 150 + m, 1e-3);
        for (const auto& place : places) {
            SCOPED_TRACE(std::string(printed ? "printed, " : "cut, ") + place.name);
            const hostsdk::RealRect with = bounds(shown + place.hidden, printed);
            EXPECT_NEAR(with.left, without.left, 1e-3);
            EXPECT_NEAR(with.right, without.right, 1e-3);
            EXPECT_NEAR(with.top, without.top, 1e-3);
            EXPECT_NEAR(with.bottom, without.bottom, 1e-3);
        }
    }
}

TEST_F(RipLayerTableTest, CancelledCutCopyLeavesNoLayer) {
    // Each round cancels at a later progress query, so the copy is broken off at five different
    // stages. Every one of them must end in UserCanceled, which also means that even this
    // one-square layer asks at least five times.
    for (int query = 1; query <= 5; ++query) {
        SCOPED_TRACE(query);
        Load(
            R"(<g inkscape:groupmode="layer" inkscape:label="L"><rect x="0" y="0" width="10" height="10" fill="#000"/></g>)");
        CancelProgressAfter(query);
        hostsdk::LayerHandle cut = nullptr;
        hostsdk::RealRect bounds{};
        EXPECT_EQ(MakeCutLayer(Layer(0), &cut, &bounds), UserCanceled);
        // Set back as soon as the call returns, so the cancel does not outlast the call it is
        // meant for.
        CancelProgressAfter(0);
        // The caller must get no handle to a half-made layer, and the count below shows that the
        // layer itself is gone too.
        EXPECT_EQ(cut, nullptr);
        EXPECT_EQ(LayerCount(), 1);
    }
}

TEST_F(RipLayerTableTest, HotFolderHistory) {
    // Slots beyond the given paths are emptied, so entries of the case before cannot show up in
    // the next one.
    auto set = [](std::initializer_list<const char*> paths) {
        int k = 0;
        for (const char* p : paths) std::snprintf(gSettings->dylOutputPathHistory[k++], kHotFolderPathWidth, "%s", p);
        for (; k < kHotFolderHistoryCount; ++k) gSettings->dylOutputPathHistory[k][0] = '\0';
    };
    auto history = [] {
        std::string text;
        // Empty slots are kept in the text, so "a,b" is followed by eight commas for the eight
        // free slots of ten.
        for (int k = 0; k < kHotFolderHistoryCount; ++k)
            text += std::string(k ? "," : "") + gSettings->dylOutputPathHistory[k];
        return text;
    };
    // clang-format off
    struct Case {
        // For the known path, "4" moves from the fifth slot to the first and 0 to 3 each shift
        // down by one, filling the slot it left. Only a path that is new pushes the last entry
        // out.
        const char* name;
        std::initializer_list<const char*> before;
        const char* path;
        const char* after;
    } cases[] = {
        {"new path to the front, the tenth out", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, "new",
         "new,0,1,2,3,4,5,6,7,8"},
        {"a known path moves up, no duplicate", {"0", "1", "2", "3", "4"}, "4", "4,0,1,2,3,,,,,"},
        {"already first", {"a", "b"}, "a", "a,b,,,,,,,,"},
        {"empty path", {"a", "b"}, "", "a,b,,,,,,,,"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set(c.before);
        // The update takes its path from the settings block, not from an argument, so the path has
        // to be set before the call.
        std::snprintf(gSettings->dylOutputPath, sizeof gSettings->dylOutputPath, "%s", c.path);
        UpdateHotFolderHistory();
        EXPECT_EQ(history(), c.after);
    }
    char stored[kHotFolderPathWidth] = "";
    // The preference still holds "4" from the second case, although two more cases ran. Preparing
    // a case changes only the settings block, so this shows that an empty path and one already in
    // front store nothing.
    ASSERT_EQ(GetStringPref("DylOutputPathHistory0", stored, sizeof stored), 0);
    EXPECT_STREQ(stored, "4");
}

TEST_F(RipLayerTableTest, SavedLayerStatesGoBackToTheirOwnLayers) {
    // Besides the rows with all flags on or all off, four rows differ in one of the first four
    // flags, so a state saved into a neighbour's field shows up.
    struct Flags {
        bool visible, preview, editable, printed, isTemplate;
    } cases[] = {{true, true, true, true, true},   {false, false, false, false, false},
                 {false, true, true, true, false}, {true, false, true, true, false},
                 {true, true, false, true, false}, {true, true, true, false, false},
                 {true, true, true, true, true}};
    for (const Flags& f : cases) {
        Load(R"(<g inkscape:groupmode="layer" inkscape:label="B"><rect width="5" height="5"/></g>)"
             R"(<g inkscape:groupmode="layer" inkscape:label="A"><rect width="5" height="5"/></g>)");
        const hostsdk::LayerHandle a = Layer(0), b = Layer(1);
        ASSERT_EQ(sAILayer->SetLayerVisible(a, f.visible), 0);
        ASSERT_EQ(sAILayer->SetLayerPreview(a, f.preview), 0);
        ASSERT_EQ(sAILayer->SetLayerEditable(a, f.editable), 0);
        ASSERT_EQ(sAILayer->SetLayerPrintable(a, f.printed), 0);
        ASSERT_EQ(sAILayer->SetLayerIsTemplate(a, f.isTemplate), 0);
        ASSERT_EQ(sAILayer->SetLayerVisible(b, false), 0);
        // Must be saved before the changes below, while both layers still exist.
        const std::vector<RipLayerState> saved = SaveRipLayerStates();
        // The command changes every state; layer A is gone, as when an undo failed to bring it back.
        ASSERT_EQ(sAILayer->SetLayerVisible(b, true), 0);
        ASSERT_EQ(sAILayer->SetLayerIsTemplate(b, true), 0);
        // With A deleted, B moves up to index 0, the place A had when the states were saved.
        ASSERT_EQ(sAILayer->DeleteLayer(a), 0);
        // Saved states have to find their layer by its handle, and the one whose layer is gone has
        // to be passed over. Going by position, the first row would make B visible and a template.
        RestoreRipLayerStates(saved);
        // Both start as true, the opposite of what is expected, so a getter that wrote nothing
        // could not pass.
        bool visible = true, isTemplate = true;
        ASSERT_EQ(sAILayer->GetLayerVisible(Layer(0), &visible), 0);
        ASSERT_EQ(sAILayer->GetLayerIsTemplate(Layer(0), &isTemplate), 0);
        EXPECT_FALSE(visible);  // B's own states, not A's
        EXPECT_FALSE(isTemplate);
        // States are saved from the top layer down, so entry 0 is A's. The size is asserted first
        // because the lines below index into the list.
        ASSERT_EQ(saved.size(), 2u);
        EXPECT_EQ(saved[0].visible, f.visible);
        EXPECT_EQ(saved[0].preview, f.preview);
        EXPECT_EQ(saved[0].editable, f.editable);
        EXPECT_EQ(saved[0].printed, f.printed);
        EXPECT_EQ(saved[0].isTemplate, f.isTemplate);
    }
}

TEST_F(RipLayerTableTest, PreparedLayersLoseHiddenArtAndLocks) {
    Load(
        R"(<g inkscape:groupmode="layer" inkscape:label="Only" style="display:none"><rect width="5" height="5"/></g>)");
    // The only layer is hidden, so nothing is left to export and the result is the no-data error
    // instead of 0.
    EXPECT_EQ(PrepareRipLayer(Layer(0)), NoDataError2);
    Load(
        R"(<g inkscape:groupmode="layer" inkscape:label="Hidden" style="display:none"><rect width="5" height="5"/></g>)"
        R"(<g inkscape:groupmode="layer" inkscape:label="Art" plexant:locked="1">)"
        R"(<rect width="5" height="5" style="display:none"/><rect x="10" width="5" height="5" plexant:locked="1"/></g>)");
    // The lower layer is prepared first: removing it leaves the index of the layer above
    // unchanged, so Layer(0) is still "Art" afterwards.
    ASSERT_EQ(PrepareRipLayer(Layer(1)), 0);
    EXPECT_EQ(LayerCount(), 1);
    ASSERT_EQ(PrepareRipLayer(Layer(0)), 0);
    const auto art = Children(Root(Layer(0)));
    // The hidden square is deleted, while the locked one is kept and only loses its lock. The
    // layer's own lock goes as well, as the last check shows.
    ASSERT_EQ(art.size(), 1u);
    EXPECT_FALSE(Attr(art[0], hostsdk::kArtLocked));
    bool editable = false;
    ASSERT_EQ(sAILayer->GetLayerEditable(Layer(0), &editable), 0);
    EXPECT_TRUE(editable);
}

}  // namespace
}  // namespace plexant::testing
