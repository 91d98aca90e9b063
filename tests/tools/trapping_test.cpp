// Trapping: the bands it builds, what it refuses, the colour texts and the
// drop rule of its list, and the roll-back of every failure.
#include "tools/trapping.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "art/art_sets.h"
#include "host/dialogs/room.h"
#include "shell/dialog_builder.h"
#include "shell/errors.h"
#include "support/document_fixture.h"
#include "tools/artwork_commands.h"
#include "tools/trapping_dialog.h"

namespace plexant::testing {
namespace {

// Three abutting 10 pt squares, red | green | blue from the left, red on top
// (the host lists the selection top first, so the dialog starts R, G, B).
constexpr const char* kThreeSquares = R"(<g inkscape:groupmode="layer" inkscape:label="Art">
    <rect x="30" y="10" width="10" height="10" fill="#0000ff"/>
    <rect x="20" y="10" width="10" height="10" fill="#00ff00"/>
    <rect x="10" y="10" width="10" height="10" fill="#ff0000"/></g>)";

class TrapTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        gSettings->trapSize = 1.0f;
    }
    void Prepare(const std::string& content, int16_t model = hostsdk::kDocumentRGBModel) {
        Load(content);
        ASSERT_EQ(sAIDocument->SetDocumentColorModel(model), 0);
        SelectAllInTransaction();
    }
    static int16_t ColorModel() {
        int16_t model = -1;
        EXPECT_EQ(sAIDocument->GetDocumentColorModel(&model), 0);
        return model;
    }
    static bool HasTrapTag(hostsdk::ArtHandle art) {
        char value[16];
        return sAITag->GetTag(art, kTrapTag, value, sizeof value) == 0;
    }
    // The one group the command made, and its pieces bottom first.
    std::vector<hostsdk::ArtHandle> TrappedPieces() {
        for (hostsdk::ArtHandle art : Children(Root(Layer(0)))) {
            if (Type(art) != hostsdk::kGroupArt) continue;
            std::vector<hostsdk::ArtHandle> pieces = Children(art);
            return {pieces.rbegin(), pieces.rend()};
        }
        return {};
    }
    static hostsdk::RGBColorValue Fill(hostsdk::ArtHandle art) { return Style(art).fill.color.rgb; }
    // The next OK/Cancel caution is answered.
    static void AnswerNextQuestion(bool ok) { AnswerNextCaution(ok, "Plexant Caution Dialog"); }
};

TEST_F(TrapTest, EachColourGrowsUnderTheColoursAboveIt) {
    for (int16_t model : {hostsdk::kDocumentRGBModel, hostsdk::kDocumentCMYKModel}) {
        SCOPED_TRACE(model);
        Prepare(kThreeSquares, model);
        ASSERT_EQ(TrappingCommand(), 0);
        const auto pieces = TrappedPieces();
        ASSERT_EQ(pieces.size(), 3u);
        // Stacked blue, green, red from the bottom, each with its own colour again.
        EXPECT_EQ(Fill(pieces[0]).blue, 1.0f);
        EXPECT_EQ(Fill(pieces[1]).green, 1.0f);
        EXPECT_EQ(Fill(pieces[2]).red, 1.0f);
        EXPECT_NEAR(AreaOf(pieces[0]), 110, 0.01);  // under green
        EXPECT_NEAR(AreaOf(pieces[1]), 110, 0.01);  // under red
        EXPECT_NEAR(AreaOf(pieces[2]), 100, 0.01);  // on top: as it was
        for (hostsdk::ArtHandle piece : pieces) EXPECT_FALSE(HasTrapTag(piece));
        EXPECT_EQ(ColorModel(), model);
    }
    const standin::PreferenceValue* stored = standin::FindPreference("Plexant51", "TrapSize");
    ASSERT_NE(stored, nullptr);
    EXPECT_NEAR(stored->realValue, 1.0, 1e-6);
}

// Trapping's two steps show on the host's progress display on every build,
// and a press on that display's Cancel while the host works ends the command
// as a cancel, the document rolled back.
TEST_F(TrapTest, ItsStepsShowOnTheHostsDisplayWhoseCancelStopsIt) {
    Prepare(kThreeSquares);
    std::vector<std::string> texts;
    standin::SetProgressObserver([&texts](const standin::ProgressState& p) {
        if (p.shown && (texts.empty() || texts.back() != p.text)) texts.push_back(p.text);
    });
    ASSERT_EQ(TrappingCommand(), 0);
    standin::SetProgressObserver(nullptr);
    EXPECT_EQ(texts, (std::vector<std::string>{"Merging colors...", "Making traps..."}));
    EXPECT_FALSE(standin::Progress().shown);

    Prepare(kThreeSquares);
    const size_t before = Children(Root(Layer(0))).size();
    standin::PressWhileBusy("Plexant Progress", 1, 1);
    EXPECT_EQ(TrappingCommand(), UserCanceled);
    EXPECT_EQ(Children(Root(Layer(0))).size(), before);
    EXPECT_TRUE(TrappedPieces().empty());
    EXPECT_TRUE(standin::Alerts().empty());
}

// A trap width typed below the edit's limit traps by the limit (0.1 mm),
// and the limit is stored: a width of 0 would trap nothing.
TEST_F(TrapTest, AWidthBelowTheLimitTrapsByTheLimit) {
    Prepare(kThreeSquares);
    Queue(R"("Plexant Trapping Dialog" set 4 "0 mm")");
    ASSERT_EQ(TrappingCommand(), 0);
    const auto pieces = TrappedPieces();
    ASSERT_EQ(pieces.size(), 3u);
    const double least = 0.1 * 72 / 25.4;
    EXPECT_NEAR(AreaOf(pieces[0]), 100 + 10 * least, 0.01);  // under green
    EXPECT_NEAR(AreaOf(pieces[1]), 100 + 10 * least, 0.01);  // under red
    const standin::PreferenceValue* stored = standin::FindPreference("Plexant51", "TrapSize");
    ASSERT_NE(stored, nullptr);
    EXPECT_NEAR(stored->realValue, least, 1e-6);
}

TEST_F(TrapTest, WhatCannotBeTrappedIsRefusedAndChangesNothing) {
    // clang-format off
    struct Case {
        const char* name;
        const char* content;
        int32_t code;
        const char* notice;  // message key shown; null for none
    } cases[] = {
        {"one colour", R"(<rect width="10" height="10" fill="#ff0000"/><rect x="10" width="10" height="10" fill="#ff0000"/>)",
         UserCanceled, "<kTrapNoDataMsg>"},
        {"one piece", R"(<rect width="10" height="10" fill="#ff0000"/>)", UserCanceled, "<kTrapNoDataMsg>"},
        {"gradient", R"(<rect width="10" height="10" fill="#ff0000"/>
           <rect x="10" width="10" height="10" plexant:fill-kind="gradient" plexant:fill-values="0 0 0 0"/>)",
         ImpossibleArt2Err, "<kImpossibleArt2ErrMsg>"},
        {"half opacity", R"(<rect width="10" height="10" fill="#ff0000"/>
           <rect x="10" width="10" height="10" fill="#0000ff" opacity="0.5"/>)",
         ImpossibleArt2Err, "<kImpossibleArt2ErrMsg>"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare(std::string(R"(<g inkscape:groupmode="layer" inkscape:label="Art">)") + c.content + "</g>");
        standin::ClearAlerts();
        EXPECT_EQ(TrappingCommand(), c.code);
        EXPECT_TRUE(NoticeShown(c.notice));
        ExpectUnchanged();
        EXPECT_EQ(ColorModel(), hostsdk::kDocumentRGBModel);
    }

    // The dialog cancelled.
    Prepare(kThreeSquares);
    Queue("\"Plexant Trapping Dialog\" click 2");
    EXPECT_EQ(TrappingCommand(), UserCanceled);
    ExpectUnchanged();
}

TEST_F(TrapTest, StrokedPathsAreAskedAboutAndOnlyTheirFillsUsed) {
    constexpr const char* kStroked = R"(<g inkscape:groupmode="layer" inkscape:label="Art">
        <rect x="20" y="10" width="10" height="10" fill="#00ff00" stroke="#000000"/>
        <rect x="10" y="10" width="10" height="10" fill="#ff0000"/>
        <path d="M100,100 H150" fill="none" stroke="#000000"/></g>)";
    Prepare(kStroked);
    standin::ClearAlerts();
    AnswerNextQuestion(false);
    EXPECT_EQ(TrappingCommand(), UserCanceled);
    EXPECT_TRUE(NoticeShown("<kTrapStrokeCautionMsg>"));
    ExpectUnchanged();

    Prepare(kStroked);
    AnswerNextQuestion(true);
    ASSERT_EQ(TrappingCommand(), 0);
    EXPECT_EQ(TrappedPieces().size(), 2u);
    // The stroke-only line takes no part and stays in the drawing as it was.
    int lines = 0;
    for (hostsdk::ArtHandle art : Children(Root(Layer(0)))) {
        if (Type(art) != hostsdk::kPathArt) continue;
        ++lines;
        EXPECT_TRUE(Style(art).strokePaint);
        EXPECT_FALSE(Style(art).fillPaint);
    }
    EXPECT_EQ(lines, 1);
}

// The groups the pieces came from (the outlines of a text, a group of the
// user's) are not left behind empty.
TEST_F(TrapTest, NoGroupIsLeftEmpty) {
    const char* drawings[] = {
        R"(<g inkscape:groupmode="layer" inkscape:label="Art"><rect x="5" y="80" width="40" height="30" fill="#ff0000"/>
           <text x="10" y="100" font-size="20">Ab</text></g>)",
        R"(<g inkscape:groupmode="layer" inkscape:label="Art"><g><rect x="50" y="10" width="10" height="10" fill="#00ff00"/></g>
           <rect x="10" y="10" width="10" height="10" fill="#ff0000"/>
           <rect x="20" y="10" width="10" height="10" fill="#0000ff"/></g>)",
    };
    for (const char* drawing : drawings) {
        SCOPED_TRACE(drawing);
        Prepare(drawing);
        ASSERT_EQ(TrappingCommand(), 0);
        EXPECT_GE(ShapesBelow(Root(Layer(0))).size(), 2u);
        std::vector<hostsdk::ArtHandle> pending = Children(Root(Layer(0)));
        while (!pending.empty()) {
            const hostsdk::ArtHandle art = pending.back();
            pending.pop_back();
            if (Type(art) != hostsdk::kGroupArt) continue;
            const std::vector<hostsdk::ArtHandle> members = Children(art);
            EXPECT_FALSE(members.empty()) << "an empty group";
            pending.insert(pending.end(), members.begin(), members.end());
        }
    }
}

TEST_F(TrapTest, OpenPathsStayOutCompoundPathsKeepTheirHolesAndStaleTagsAreIgnored) {
    // A red ring on top of a blue square that fills its hole, a filled open
    // path apart, and a piece that carries a trap tag of an earlier run.
    Prepare(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
        <rect x="5" y="5" width="10" height="10" fill="#0000ff"><plexant:tag name="OrventoPlexantTrapTag" value="999"/></rect>
        <path d="M0,0 H20 V20 H0 Z M5,5 V15 H15 V5 Z" fill="#ff0000" fill-rule="evenodd"/>
        <path d="M100,100 L150,100 L150,150" fill="#00ff00"/></g>)");
    ASSERT_EQ(TrappingCommand(), 0);
    const auto pieces = TrappedPieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(Type(pieces[1]), hostsdk::kCompoundPathArt);  // the ring, on top, its hole kept
    EXPECT_NEAR(AreaOf(pieces[1]), 300, 0.01);
    EXPECT_NEAR(AreaOf(pieces[0]), 12 * 12 - (4 - M_PI), 0.05);  // grown by 1 pt (round corners) under the ring
    EXPECT_FALSE(HasTrapTag(pieces[0]));
    int open = 0;
    for (hostsdk::ArtHandle art : Children(Root(Layer(0))))
        open += Type(art) == hostsdk::kPathArt && !Style(art).strokePaint ? 1 : 0;
    EXPECT_EQ(open, 1);  // the open path, outside the group
}

TEST_F(TrapTest, ColourTextsOfEveryKind) {
    hostsdk::Color grey{};
    grey.kind = hostsdk::kGrayColor;
    grey.gray.gray = 0.25f;
    hostsdk::Color cmyk{};
    cmyk.kind = hostsdk::kProcessColor;
    cmyk.process = {0.1f, 0.2f, 0.3f, 0.4f};
    hostsdk::Color rgb{};
    rgb.kind = hostsdk::kRGBColor;
    rgb.rgb = {1.0f, 0.5f, 0.0f};
    hostsdk::Color pattern{};
    pattern.kind = hostsdk::kPatternColor;
    hostsdk::Color gradient{};
    gradient.kind = hostsdk::kGradientColor;
    // A spot colour's name of 149 bytes: an 'a' and 74 two-byte letters.
    std::string longName = "a";
    for (int i = 0; i < 74; ++i) longName += "\xC3\xA9";
    hostsdk::CustomColor definition{};
    definition.kind = hostsdk::kCustomProcessDefinition;
    hostsdk::Color spot{};
    spot.kind = hostsdk::kCustomColor;
    spot.custom.color = standin::AddSpotColor(longName, definition);
    // clang-format off
    struct Case {
        const hostsdk::Color* color;
        std::string text;
    } cases[] = {
        {&grey, "Gray=25"},
        {&cmyk, "C=10 M=20 Y=30 K=40"},
        {&rgb, "R=255 G=128 B=0"},
        {&pattern, "Pattern"},
        {&gradient, "Gradient"},
        {&spot, longName.substr(0, 99)},  // at most 100 bytes, no character cut in two
    };
    // clang-format on
    for (const Case& c : cases) {
        char text[kTrapColorTextSize] = "x";
        ASSERT_EQ(DescribeTrapColor(*c.color, text), 0);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(TrapTest, ADraggedEntryLandsOnTheRowUnderThePointer) {
    constexpr int32_t kRow = 20;
    // clang-format off
    struct Case {
        int32_t pressed;
        double rows;  // where the pointer is released, in rows from the pressed row's top
        int32_t drop;
    } cases[] = {
        {0, 1.75, 2}, {0, 1.25, 1}, {0, 0.4, 0}, {2, -0.75, 1}, {2, -1.75, 0},
        {0, 40, 3},  // far below: after the last
        {2, -40, 0}, {1, 0.5, 2}, {1, -0.5, 0},  // half a row rounds away from the pressed row
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(TrapDropIndex(c.pressed, static_cast<int32_t>(c.rows * kRow), kRow, 3), c.drop)
            << c.pressed << " " << c.rows;
    }
}

// The list dragged in the dialog as the user would: the stacking follows the new order.
TEST_F(TrapTest, DraggingAColourInTheListRestacksTheResult) {
    constexpr int32_t kRow = kListEntryHeight;
    struct Case {
        const char* name;
        int32_t pressedRow;
        int32_t releaseV;     // in the list's coordinates
        const char* stacked;  // fills from the bottom: r, g, b
    } cases[] = {
        {"top entry to 1.75 rows below", 0, kRow * 7 / 4, "brg"},
        {"top entry to 1.25 rows below", 0, kRow * 5 / 4, "bgr"},
        {"no move", 1, kRow + kRow / 2, "bgr"},
        {"bottom entry to 0.75 rows above", 2, 2 * kRow - kRow * 3 / 4, "gbr"},
        {"bottom entry to 1.75 rows above", 2, 2 * kRow - kRow * 7 / 4, "grb"},
        {"top entry far below the list", 0, 40 * kRow, "rbg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare(kThreeSquares);
        Queue("\"Plexant Trapping Dialog\" drag 5 50 " + std::to_string(c.pressedRow * kRow + kRow / 2) + " 50 " +
              std::to_string(c.releaseV));
        Queue("\"Plexant Trapping Dialog\" click 1");
        ASSERT_EQ(TrappingCommand(), 0);
        std::string stacked;
        for (hostsdk::ArtHandle piece : TrappedPieces()) {
            const hostsdk::RGBColorValue fill = Fill(piece);
            stacked += fill.red == 1.0f ? 'r' : fill.green == 1.0f ? 'g' : 'b';
        }
        EXPECT_EQ(stacked, c.stacked);
    }
}

// The drag marker is drawn in invert mode, so each drawing is erased by drawing
// it again: a frame one row high centred on the pointer and a double line at
// the drop boundary, in the list's coordinates. Each group is what one drawing
// of the marker item drew between its switch to invert mode and back.
TEST_F(TrapTest, TheDragMarkerFollowsThePointerAndIsErasedAtTheDrop) {
    Prepare(kThreeSquares);
    // Pressed in row 0 at 9, first moved to 10 (past half a row: the drop is
    // row 1), then to 33 (nearly two rows down: the drop is row 2).
    Queue(R"("Plexant Trapping Dialog" drag 5 50 9 50 33)");
    Queue(R"("Plexant Trapping Dialog" click 1)");
    standin::ClearDrawLog();
    ASSERT_EQ(TrappingCommand(), 0);
    std::vector<std::vector<std::string>> groups;
    std::vector<std::string> group;
    bool inverting = false;
    for (const std::string& line : standin::DrawLog()) {
        if (line == "mode 1") {
            inverting = true;
            group.clear();
        } else if (line == "mode 0") {
            if (inverting && !group.empty()) groups.push_back(group);
            inverting = false;
        } else if (inverting && (line.rfind("framerect", 0) == 0 || line.rfind("line", 0) == 0)) {
            group.push_back(line);
        }
    }
    // List rows are 17 pixels on both dialog managers, whatever height the builder asks for.
    const int32_t row = 17;
    const auto marker = [=](int32_t pointer, int32_t drop) {
        const int32_t top = pointer - row / 2;
        const int32_t boundary = drop * row;
        return std::vector<std::string>{
            "framerect 4," + std::to_string(top) + ",220," + std::to_string(top + row),
            "line 4," + std::to_string(boundary - 1) + " 220," + std::to_string(boundary - 1),
            "line 4," + std::to_string(boundary + 1) + " 220," + std::to_string(boundary + 1)};
    };
    const std::vector<std::string> atStart = marker(10, 1);
    const std::vector<std::string> atEnd = marker(33, 2);
    std::vector<std::string> moved = atStart;  // erased, then drawn at the new place
    moved.insert(moved.end(), atEnd.begin(), atEnd.end());
    EXPECT_EQ(groups, (std::vector<std::vector<std::string>>{atStart, moved, atEnd}));
}

// Every host failure is rolled back, the colour model put back, no art set left.
TEST_F(TrapTest, HostFailuresRollTrappingBack) {
    SweepHostFailures({"AI Pathfinder Suite.DoMergeEffect", "AI Pathfinder Suite.DoTrapEffect",
                       "AI Pathfinder Suite.DoUniteEffect", "AI Tag Suite.SetTag", "AI Tag Suite.GetTag",
                       "AI Tag Suite.RemoveTag", "AI Art Suite.ReorderArt", "AI Art Suite.NewArt",
                       "AI Matching Art Suite.GetMatchingArt", "AI Block Suite.AllocateBlock"},
                      [&] { Prepare(kThreeSquares, hostsdk::kDocumentCMYKModel); },
                      [] { return TrappingCommand(); },
                      [&] {
                          ExpectUnchanged();
                          EXPECT_EQ(ColorModel(), hostsdk::kDocumentCMYKModel);
                      });
}

TEST_F(TrapTest, WithoutDialogsTrappingIsNotAvailable) {
    const WithoutDialogManager noDialogs;
    Prepare(kThreeSquares);
    standin::ClearAlerts();
    EXPECT_EQ(TrappingCommand(), 0);
    EXPECT_TRUE(NoticeShown("<kNotAvailableMsg>"));
    ExpectUnchanged();
}

}  // namespace
}  // namespace plexant::testing
