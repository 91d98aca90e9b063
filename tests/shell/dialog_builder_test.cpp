// The dialog builder on the stand-in host's dialog manager: centring, text
// fitting, every built layout in a short and a long language, re-layout
// anchors and the popup lists.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "hostsdk/adm_metrics.h"
#include "hostsdk/text_wrap.h"
#include "shell/dialog_builder.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "support/dialog_fixture.h"

namespace plexant::testing {
namespace {

int32_t gLayout = 0;
int32_t gBuildResult = 0;

hostsdk::HostError BuildLayout(hostsdk::DialogRef dialog) noexcept {
    gBuildResult = CatchErrors([&] { BuildDialog(dialog, gLayout); });
    return 0;
}

class DialogBuilderTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
    }
    void TearDown() override {
        if (dialog_ != nullptr) sADMDialog->DialogDestroy(dialog_);
        DialogTest::TearDown();
    }

    // A modeless dialog built from the layout; the build's error code in gBuildResult.
    hostsdk::DialogRef Build(int32_t layout) {
        if (dialog_ != nullptr) sADMDialog->DialogDestroy(dialog_);
        gLayout = layout;
        dialog_ = sADMDialog->DialogCreate(gSettings->pluginRef, "Test Dialog", 1, 0, BuildLayout, nullptr);
        return dialog_;
    }

    hostsdk::DialogRef Empty() {
        if (dialog_ == nullptr)
            dialog_ = sADMDialog->DialogCreate(gSettings->pluginRef, "Test Dialog", 1, 0, nullptr, nullptr);
        return dialog_;
    }

    hostsdk::ItemRef Item(int32_t id, const char* type, hostsdk::DialogRect rect, const char* text,
                          int32_t justify = 0) {
        hostsdk::ItemRef item = sADMDialog->DialogCreateItem(Empty(), id, type, &rect, nullptr, nullptr);
        // Placed as BuildDialog places every item: bounds read back as set.
        sADMItem->ItemSetBoundsRect(item, &rect);
        sADMItem->ItemSetText(item, text);
        sADMItem->ItemSetJustify(item, justify);
        return item;
    }

    hostsdk::DialogRef dialog_ = nullptr;
};

hostsdk::DialogRect Bounds(hostsdk::ItemRef item) {
    hostsdk::DialogRect r{};
    sADMItem->ItemGetBoundsRect(item, &r);
    return r;
}

std::string Show(const hostsdk::DialogRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

TEST_F(DialogBuilderTest, CaptionSizeAndCentringOnTheWorkArea) {
    const struct {
        int32_t layout;
        const char* caption;
        int32_t width, height;
    } cases[] = {
        {23, "Caution", 348, 164},
        {31, "<kJoinPathDlgCaption>", 280, 117},
        {22, "Please Confirm", 380, 188},
    };
    // The work area of the display the build runs on (the host's 1920 x 1080 on host 15).
    hostsdk::DialogRect work{};
    sADMBasic->GetWorkArea(&work);
    const int32_t h = (work.left + work.right) / 2, v = (work.top + work.bottom) / 2;
    for (const auto& c : cases) {
        hostsdk::DialogRef dialog = Build(c.layout);
        ASSERT_EQ(gBuildResult, 0) << c.layout;
        hostsdk::DialogRect bounds{};
        sADMDialog->DialogGetBoundsRect(dialog, &bounds);
        // Odd sizes lose the half on the far side.
        const hostsdk::DialogRect centred{h - c.width / 2, v - c.height / 2, h - c.width / 2 + c.width,
                                          v - c.height / 2 + c.height};
        EXPECT_EQ(Show(bounds), Show(centred)) << c.layout;
        EXPECT_EQ(standin::DialogRuns().size(), 0u);
    }
    hostsdk::DialogRect local{};
    sADMDialog->DialogGetLocalRect(Build(34), &local);
    EXPECT_EQ(Show(local), "0,0,470,267");
    EXPECT_NE(sADMDialog->DialogGetItem(dialog_, 7), nullptr);
    EXPECT_EQ(sADMItem->ItemGetJustify(sADMDialog->DialogGetItem(dialog_, 7)), 2);
    EXPECT_EQ(sADMItem->ItemGetPictureID(sADMDialog->DialogGetItem(dialog_, 3)), 475);
    EXPECT_EQ(sADMItem->ItemGetDisabledPictureID(sADMDialog->DialogGetItem(dialog_, 3)), 475);
}

TEST_F(DialogBuilderTest, TheLauncherKeepsItsPlaceAndUnknownLayoutsRaise) {
    hostsdk::DialogRef dialog = Empty();
    const hostsdk::DialogRect placed{10, 20, 215, 98};
    sADMDialog->DialogSetBoundsRect(dialog, &placed);
    gBuildResult = CatchErrors([&] { BuildDialog(dialog, kLauncherLayout); });
    EXPECT_EQ(gBuildResult, 0);
    hostsdk::DialogRect bounds{};
    sADMDialog->DialogGetBoundsRect(dialog, &bounds);
    EXPECT_EQ(Show(bounds), Show(placed));
    for (int32_t layout : {-1, 25, 26, 27, 36, 1000}) {
        Build(layout);
        EXPECT_EQ(gBuildResult, UnknownError) << layout;
    }
}

TEST_F(DialogBuilderTest, FitItemToTextShrinksOrSwitchesToTheSmallFont) {
    using namespace hostsdk;
    const struct {
        const char* type;
        const char* text;
        int32_t justify;
        int32_t flags;
        DialogRect rect;
        DialogRect fitted;
        int32_t font;
    } cases[] = {
        {kTextStaticType, "abcd", 0, 0, {10, 10, 110, 26}, {10, 10, 34, 26}, 0},
        {kTextStaticType, "abcd", 2, 0, {10, 10, 110, 26}, {86, 10, 110, 26}, 0},
        {kTextStaticType, "abcd", 1, 0, {10, 10, 110, 26}, {48, 10, 72, 26}, 0},
        {kTextStaticType, "abcd", 0, kFitNoShrink, {10, 10, 110, 26}, {10, 10, 110, 26}, 0},
        // 180 units of one word: not on one line of 100, but broken on two of 96, to which it shrinks.
        {kTextStaticType, "abcdefghijklmnopqrstuvwxyz1234", 0, 0, {10, 10, 110, 26}, {10, 12, 110, 26}, 2},
        {kTextStaticType, "abcdefghijklmnopqrstuvwxyz1234", 0, 0, {10, 10, 110, 50}, {10, 10, 106, 50}, 0},
        // Wrapped between words: "aaaa bbbb cccc" / "dddd eeee ffff" / "gg" is 84 wide on three lines of 12,
        // which is what counts, not its 200 units on one line (two rows of 100 would hold those).
        {kTextStaticType, "aaaa bbbb cccc dddd eeee ffff gg", 0, 0, {10, 10, 110, 34}, {10, 12, 110, 34}, 2},
        {kTextStaticType, "aaaa bbbb cccc dddd eeee ffff gg", 0, 0, {10, 10, 110, 46}, {10, 10, 94, 46}, 0},
        {kTextStaticType, "aaaa bbbb cccc dddd eeee ffff gg", 1, 0, {10, 10, 110, 46}, {18, 10, 102, 46}, 0},
        // Its own line breaks count as lines.
        {kTextStaticType, "ab\ncd\nef", 0, 0, {10, 10, 110, 34}, {10, 12, 110, 34}, 2},
        {kTextStaticType, "ab\ncd\nef", 2, 0, {10, 10, 110, 46}, {98, 10, 110, 46}, 0},
        {kTextCheckBoxType, "abcd", 0, 0, {10, 10, 110, 26}, {10, 10, 54, 26}, 0},
        {kTextRadioButtonType, "abcd", 0, 0, {10, 10, 110, 26}, {10, 10, 54, 26}, 0},
        {kTextCheckBoxType, "abcd", 0, kFitNoShrink, {10, 10, 110, 26}, {10, 10, 110, 26}, 0},
        {kTextPushButtonType, "abcd", 0, 0, {10, 10, 110, 30}, {10, 10, 110, 30}, 0},
        {kTextPushButtonType, "abcdefghijklmnopqrst", 0, 0, {10, 10, 110, 30}, {10, 10, 110, 30}, 2},
        // A push button needs its text height + 4.
        {kTextPushButtonType, "abcd", 0, 0, {10, 10, 110, 25}, {10, 10, 110, 25}, 2},
        // A frame counts only its 16-unit top band.
        {kFrameType, "abcd", 0, 0, {10, 10, 110, 90}, {10, 10, 110, 90}, 0},
        {kFrameType, "abcdefghijklmnopqrst", 0, 0, {10, 10, 110, 90}, {10, 10, 110, 90}, 2},
        {kListBoxType, "", 0, 0, {10, 10, 110, 110}, {10, 10, 110, 92}, 0},
        {kListBoxType, "", 0, 0, {10, 10, 110, 14}, {10, 10, 110, 16}, 0},
        {kTextEditType, "abcd", 0, 0, {10, 10, 110, 26}, {10, 10, 110, 26}, 0},
    };
    int32_t id = 1;
    for (const auto& c : cases) {
        hostsdk::ItemRef item = Item(id++, c.type, c.rect, c.text, c.justify);
        FitItemToText(item, c.type, c.flags);
        EXPECT_EQ(Show(Bounds(item)), Show(c.fitted)) << c.type << " " << c.text;
        EXPECT_EQ(sADMItem->ItemGetFont(item), c.font) << c.type << " " << c.text;
    }
    EXPECT_EQ(sADMDialog->DialogGetItem(dialog_, kMeasureItemId), nullptr) << "the measuring item is destroyed";
}

// The dialog managers' wrapping rule, by a metric of one unit a character.
TEST(TextWrap, LinesBreakBetweenWordsAndInLongWordsKeepingIndentsAndBreaks) {
    const auto characters = [](const std::string& line) {
        int32_t n = 0;
        for (unsigned char c : line) n += (c & 0xC0) == 0x80 ? 0 : 1;
        return n;
    };
    // clang-format off
    const struct {
        const char* text;
        int32_t width;
        std::vector<std::string> lines;
    } cases[] = {
        {"aaa bbb ccc", 7, {"aaa bbb", "ccc"}},
        {"aaa bbb ccc", 11, {"aaa bbb ccc"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"ab abcdefghij", 4, {"ab", "abcd", "efgh", "ij"}},
        {"  R < 5", 10, {"  R < 5"}},           // an indent is kept
        {"a:  bb cc", 6, {"a:  bb", "cc"}},      // so is a second blank
        {"longer than 51 m. The", 15, {"longer than", "51 m. The"}},  // a number keeps its unit
        {"to -0.5 mm or 1,300 mm", 9, {"to", "-0.5 mm", "or", "1,300 mm"}},
        {"is 3. Then go", 8, {"is 3.", "Then go"}},  // a sentence's end is no number
        {"12345 mm", 6, {"12345", "mm"}},            // nor are the two kept when wider than a line
        {"one\n\ntwo\n\n", 10, {"one", "", "two"}},
        {"\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f", 3, {"\xc3\xa4\xc3\xb6\xc3\xbc", "\xc3\x9f"}},  // whole characters
        {"", 5, {}},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(hostsdk::WrapText(c.text, c.width, characters), c.lines) << c.text;
}

// The host's text measure: 6 pixels a character (5 in the small font), twice
// that for a character of East Asian width W or F, by Unicode's table (kana,
// ideographs, Hangul, the full-width forms; the half-width forms are one).
TEST(TextMeasure, ACharacterOfEastAsianWidthWOrFTakesTwoWidths) {
    // clang-format off
    const struct {
        const char* text;
        int32_t font;
        int32_t width;
    } cases[] = {
        {"abc", 0, 18},
        {"abc", 2, 15},
        {"\xc3\xa4\xc3\xb6", 0, 12},   // two-byte letters: narrow
        {"カット", 0, 36},              // katakana (W)
        {"カット", 2, 30},
        {"ｶｯﾄ", 0, 18},                 // half-width katakana (H)
        {"ＡＢ", 0, 24},                 // full-width Latin (F)
        {"한글", 0, 24},                 // Hangul syllables (W)
        {"日本\nabcdef", 0, 36},         // the widest line
        {"Plot 日本", 0, 54},
        {"\xf0\xa0\x80\x8b", 0, 12},   // an ideograph beyond the first plane
        {"\xe3\x82", 0, 6},              // a character cut short: one width
        {"", 0, 0},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(hostsdk::TextWidth(c.text, c.font), c.width) << c.text;

    // A Japanese sentence, one word: broken between characters where the next would not fit.
    const std::string sentence = "選択したオブジェクトを新しいカットレイヤーに移動します。元のレイヤーには残りません。";
    const auto measure = [](const std::string& line) { return hostsdk::TextWidth(line, 0); };
    const std::vector<std::string> lines = hostsdk::WrapText(sentence, 300, measure);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "選択したオブジェクトを新しいカットレイヤーに移動し");  // 25 characters, 300 pixels
    EXPECT_EQ(lines[1], "ます。元のレイヤーには残りません。");
    EXPECT_EQ(hostsdk::WrapText("OK: 新しいレイヤー", 60, measure),
              (std::vector<std::string>{"OK:", "新しいレイ", "ヤー"}));
}

// The group of items of a layout that its dialog shows in turn at one place
// (a tab page, the items of one kind of model, a wizard step); items of two
// different groups never show together; 0 for the items always shown.
int ShownInTurn(int32_t layout, int32_t id) {
    const auto in = [id](int32_t first, int32_t last) { return id >= first && id <= last; };
    switch (layout) {
        case kSetupLayout:  // its tab pages
            if (in(7, 15)) return 1;
            if (in(16, 32) || id == 45 || id == 46) return 2;
            if (in(33, 44) || id == 47) return 3;
            if (in(48, 52) || id == 61) return 4;
            if (in(53, 60)) return 5;
            return 0;
        case 2:  // the plot dialog's Layout tab, Tiling tab without and with tiles, register-mark tab
            if (in(59, 83)) return 1;
            if (in(85, 91) || id == 95 || id == 96) return 2;
            if (id == 84 || in(92, 94) || id == 97) return 3;
            if (in(102, 159)) return 4;
            return 0;
        case 12:  // the plot parameters of roll-fed models, flatbed cutters and milling models
            if (in(27, 29)) return 1;
            if (id == 34) return 2;
            if (id == 46 || id == 47 || in(35, 45)) return 3;
            return 0;
        case 19:  // the wizard's Next or Finish, and the one item of a step
            if (id == 1 || id == 7) return 1;
            if (id == 4) return 2;
            if (id == 8) return 3;
            if (id == 9 || id == 10) return 4;
            if (id == 11) return 5;
            if (id == 12) return 6;
            return 0;
        default: return 0;
    }
}

// Items laid out on top of others that the dialog never shows beside them:
// the plot dialog's hidden tile-mark items (98-101) and the register-mark
// tab's items of the other models (104-159, which its state picks).
bool NeverBeside(int32_t layout, int32_t a, int32_t b) {
    if (layout != 2) return false;
    const auto hidden = [](int32_t id) { return id >= 98 && id <= 101; };
    const auto markVariant = [](int32_t id) { return id >= 104 && id <= 159; };
    return hidden(a) || hidden(b) || (markVariant(a) && markVariant(b));
}

// Overlaps of the plot dialog's own rows, left as they are: the separation
// list's menu button (168) and favourite buttons (169, 170) lie on the right
// end of its tab strip (164), the turn label (70) reaches into the move pad
// above it (67-69), and the mark size label's row (103) under its value (104),
// clear of it only while the label shrinks to a short text.
bool KnownOverlap(int32_t layout, int32_t a, int32_t b) {
    if (layout != 2) return false;
    const auto pair = [a, b](int32_t x, int32_t y) { return (a == x && b == y) || (a == y && b == x); };
    // The list menu button and the flatbed cutters' favourites buttons (169, 170) sit on the separation strip's
    // right end, which its tabs leave them.
    return pair(164, 168) || pair(164, 169) || pair(164, 170) || pair(67, 70) || pair(68, 70) || pair(69, 70) ||
           pair(103, 104);
}

// Texts of the plot dialog family that a language half as long again clips
// even in the small font: their rows leave no room beside their neighbours.
bool ClipsWhenLong(int32_t layout, int32_t id) {
    const auto any = [id](std::initializer_list<int32_t> ids) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    switch (layout) {
        case 2: return any({8, 76, 79, 85, 102, 106, 116, 131, 144, 151});
        case 12: return any({5, 6, 25, 38, 45});
        case 13: return any({7, 23});
        default: return false;
    }
}

// No two items shown together overlap (a label on a picture, a frame round
// its items and pictures shown in turn at one place excepted), every item
// lies inside the dialog, and every text fits its item at its font.
void ExpectLaidOut(hostsdk::DialogRef dialog, int32_t number, const DialogLayout& layout, const std::string& what) {
    std::vector<hostsdk::ItemRef> items;
    for (const DialogItemRow* row = layout.rows; row->id != -1; ++row)
        items.push_back(sADMDialog->DialogGetItem(dialog, row->id));
    for (size_t i = 0; i < items.size(); ++i) {
        ASSERT_NE(items[i], nullptr) << what << " row " << i;
        const hostsdk::DialogRect a = Bounds(items[i]);
        const std::string type = sADMItem->ItemGetType(items[i]);
        const std::string where = what + " item " + std::to_string(sADMItem->ItemGetID(items[i]));
        // A row that reaches past the dialog's edge (the About version text)
        // is clipped there, but the item grows no further.
        const DialogItemRow& row = layout.rows[i];
        const int32_t right = std::max(layout.width, row.left + row.width);
        EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= right && a.bottom <= layout.height) << where;
        char text[512];
        sADMItem->ItemGetText(items[i], text, sizeof text);
        if (text[0] != '\0') {
            hostsdk::DialogPoint best{};
            sADMItem->ItemGetBestSize(items[i], &best);
            const int32_t width = a.right - a.left, height = a.bottom - a.top;
            // The weed dialog's type radios have the width icons right beside them: a long translation clips.
            // So has the output dialog's wait-time label its field.
            const bool boxedIn = (layout.rows == FindDialogLayout(20)->rows && row.id >= 16 && row.id <= 18) ||
                                 (layout.rows == FindDialogLayout(29)->rows && row.id == 49);
            const bool mayClip = what.rfind("long", 0) == 0 && (boxedIn || ClipsWhenLong(number, row.id));
            if (!mayClip && type == hostsdk::kTextStaticType) {
                // As the dialogs wrap it at the item's width.
                const int32_t font = sADMItem->ItemGetFont(items[i]);
                const int32_t lines = static_cast<int32_t>(standin::DialogTextLines(text, width + 1, font).size());
                EXPECT_LE(lines * (font == kSmallFont ? 10 : 12), height + 1) << where << " clips \"" << text << "\"";
            } else if (!mayClip) {
                EXPECT_GE(width, best.h + 20) << where << " clips \"" << text << "\"";
                EXPECT_GE(height, best.v) << where;
            }
        }
        for (size_t j = i + 1; j < items.size(); ++j) {
            const hostsdk::DialogRect b = Bounds(items[j]);
            const std::string other = sADMItem->ItemGetType(items[j]);
            const bool label = (type == hostsdk::kTextStaticType && other == hostsdk::kPictureStaticType) ||
                               (other == hostsdk::kTextStaticType && type == hostsdk::kPictureStaticType);
            const bool frame = type == hostsdk::kFrameType || other == hostsdk::kFrameType;
            const bool inTurn = type == hostsdk::kPictureStaticType && other == hostsdk::kPictureStaticType &&
                                Show(a) == Show(b);
            const int pa = ShownInTurn(number, layout.rows[i].id), pb = ShownInTurn(number, layout.rows[j].id);
            const bool together = pa == 0 || pb == 0 || pa == pb;
            const bool overlap = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
            // A push button without a text is a placeholder its dialog hides.
            const auto placeholder = [](hostsdk::ItemRef item) {
                char t[8] = "";
                sADMItem->ItemGetText(item, t, sizeof t);
                return std::string(sADMItem->ItemGetType(item)) == hostsdk::kTextPushButtonType && t[0] == '\0';
            };
            // The shadow dialog shows either its offsets (16-19) or its edge options (23-27) in one place.
            const int32_t idA = sADMItem->ItemGetID(items[i]), idB = sADMItem->ItemGetID(items[j]);
            const auto offsets = [](int32_t id) { return id >= 16 && id <= 19; };
            const auto edge = [](int32_t id) { return id >= 23 && id <= 27; };
            const bool alternatives = layout.rows == FindDialogLayout(21)->rows &&
                                      ((offsets(idA) && edge(idB)) || (edge(idA) && offsets(idB)));
            // The output dialog's list menu button sits on the right end of the list header.
            const bool onHeader = layout.rows == FindDialogLayout(29)->rows &&
                                  ((idA == 64 && idB == 65) || (idA == 65 && idB == 64));
            if (alternatives || onHeader || placeholder(items[i]) || placeholder(items[j]) ||
                NeverBeside(number, idA, idB) || KnownOverlap(number, idA, idB))
                continue;
            EXPECT_FALSE(overlap && together && !label && !frame && !inTurn)
                << where << " overlaps item " << sADMItem->ItemGetID(items[j]);
        }
    }
}

TEST_F(DialogBuilderTest, EveryBuiltLayoutFitsInAShortAndALongLanguage) {
    const std::vector<LanguageEntry> english = LoadedLanguage();
    ASSERT_GT(english.size(), 100u) << "the build's English language file";
    std::vector<LanguageEntry> longer = english;
    for (LanguageEntry& e : longer) {
        const std::string text = e.text;
        e = MakeEntry(e.section, e.key, text + " " + text.substr(0, text.size() / 2));
    }
    int built = 0;
    for (const auto& [name, language] : {std::pair{"short", english}, std::pair{"long", longer}}) {
        UseLanguage(language);
        for (int32_t layout = 0; layout < kDialogLayoutCount; ++layout) {
            const DialogLayout* spec = FindDialogLayout(layout);
            if (spec == nullptr || spec->rows == nullptr) continue;
            hostsdk::DialogRef dialog = Build(layout);
            ASSERT_EQ(gBuildResult, 0) << layout;
            ExpectLaidOut(dialog, layout, *spec, std::string(name) + " layout " + std::to_string(layout));
            ++built;
        }
    }
    EXPECT_EQ(built, 64) << "layouts 0 to 24 and 29 to 35 in two languages";
}

// The separation list's buttons: the list menu at the right end of the
// strip's tab row, the flatbed cutters' two favourites buttons of 40 x 40
// left of it, standing on the tab row's bottom and rising above the strip,
// inside the room the tabs leave them (98 from the strip's right end), apart
// from each other, from the menu button and from the Plot and Close texts.
TEST_F(DialogBuilderTest, TheFavouritesButtonsStandAboveTheStripApartFromTheListMenu) {
    hostsdk::DialogRef dialog = Build(2);
    ASSERT_EQ(gBuildResult, 0);
    const auto at = [&](int32_t id) { return Bounds(sADMDialog->DialogGetItem(dialog, id)); };
    const hostsdk::DialogRect strip = at(164), menu = at(168), add = at(169), favourites = at(170);
    const auto apart = [](const hostsdk::DialogRect& a, const hostsdk::DialogRect& b) {
        return a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top;
    };
    EXPECT_EQ(Show(menu), Show({strip.right - 17, strip.top, strip.right - 1, strip.top + 16}));
    for (const hostsdk::DialogRect& button : {add, favourites}) {
        EXPECT_EQ(button.right - button.left, 40) << Show(button);
        EXPECT_EQ(button.bottom - button.top, 40) << Show(button);
        EXPECT_EQ(button.bottom, strip.top + 17) << Show(button);
        EXPECT_LT(button.top, strip.top) << Show(button);
        EXPECT_GE(button.left, strip.right - 99) << Show(button);
        EXPECT_TRUE(apart(button, menu)) << Show(button) << " touches the list menu " << Show(menu);
        for (int32_t text : {10, 12})
            EXPECT_TRUE(apart(button, at(text))) << Show(button) << " touches item " << text << " " << Show(at(text));
    }
    EXPECT_LT(add.right, favourites.left) << "169 left of 170, apart";
}

TEST_F(DialogBuilderTest, AnchorsMoveAndStretchFromTheTable) {
    const DialogItemRow base{1, 100, 50, 40, 20, hostsdk::kTextStaticType, 0, "", 0, 0};
    const struct {
        int32_t anchor;
        hostsdk::IntRect expected;
    } cases[] = {
        {0, {100, 50, 140, 70}}, {1, {110, 56, 150, 76}}, {2, {110, 50, 150, 70}}, {3, {100, 56, 140, 76}},
        {4, {100, 50, 150, 76}}, {5, {100, 50, 150, 70}}, {6, {100, 56, 150, 76}}, {7, {100, 50, 140, 76}},
        {8, {110, 50, 150, 76}}, {9, {105, 50, 145, 70}},
    };
    for (const auto& c : cases) {
        DialogItemRow row = base;
        row.anchor = c.anchor;
        EXPECT_EQ(Show(AnchoredRect(row, 10, 6)), Show(c.expected)) << c.anchor;
    }
    EXPECT_EQ(CatchErrors([&] { RelayoutDialogItems(Empty(), 23, {10, 10}); }), UnknownError);

    // Items laid out again from their rows, wherever they stand now; a row
    // without an item is passed over.
    const DialogItemRow rows[] = {{5, 100, 50, 40, 20, hostsdk::kUserType, 1, "", 0, 0},
                                  {6, 10, 10, 30, 20, hostsdk::kUserType, 4, "", 0, 0},
                                  {7, 0, 0, 10, 10, hostsdk::kUserType, 1, "", 0, 0},
                                  {-1, 0, 0, 0, 0, nullptr, 0, nullptr, 0, 0}};
    for (int32_t id : {5, 6}) Item(id, hostsdk::kUserType, {1, 1, 2, 2}, "");
    ASSERT_EQ(CatchErrors([&] { RelayoutRows(Empty(), rows, {10, 6}); }), 0);
    for (int k = 0; k < 2; ++k) {
        hostsdk::DialogRect bounds{};
        sADMItem->ItemGetBoundsRect(sADMDialog->DialogGetItem(Empty(), rows[k].id), &bounds);
        EXPECT_EQ(Show(bounds), Show(AnchoredRect(rows[k], 10, 6))) << rows[k].id;
    }
    EXPECT_EQ(sADMDialog->DialogGetItem(Empty(), 7), nullptr);
}

// A text that changes after the build is fitted again from its row, as the
// build fitted the first: the plot dialog's mark size, shrunk to "Mark size"
// at the build, gets back its row's room for "Mark size:  10 mm", moved as
// the dialog grew, and gives it up again for a shorter text.
TEST_F(DialogBuilderTest, AChangedTextIsFittedAgainFromItsRow) {
    hostsdk::DialogRef dialog = Build(2);
    ASSERT_EQ(gBuildResult, 0);
    hostsdk::ItemRef label = sADMDialog->DialogGetItem(dialog, 103);
    ASSERT_NE(label, nullptr);
    const auto width = [label] { return Bounds(label).right - Bounds(label).left + 1; };
    ASSERT_LT(width(), 70) << "fitted to its first text at the build";
    ASSERT_EQ(CatchErrors([&] { SetFittedText(dialog, 2, 103, "Mark size:  10 mm", {100, 6}); }), 0);
    EXPECT_EQ(Bounds(label).left, 466 + 100) << "its row (466, 382) moved right with the dialog";
    EXPECT_EQ(Bounds(label).top, 382);
    EXPECT_GE(width(), 17 * 6) << "the whole text on its one line";
    EXPECT_EQ(sADMItem->ItemGetFont(label), 0);
    ASSERT_EQ(CatchErrors([&] { SetFittedText(dialog, 2, 103, "Mark", {100, 6}); }), 0);
    EXPECT_LE(width(), 4 * 6 + 1);
}

class FillPopupTest : public DialogBuilderTest {
protected:
    hostsdk::ItemRef Popup(int32_t id = 14) {
        const hostsdk::DialogRect rect{10, 10, 200, 30};
        return sADMDialog->DialogCreateItem(Empty(), id, hostsdk::kPopupListType, &rect, nullptr, nullptr);
    }
    static hostsdk::ListRef List(hostsdk::ItemRef item) { return sADMItem->ItemGetList(item); }
    static int32_t ActiveId(hostsdk::ItemRef item) {
        hostsdk::EntryRef active = sADMList->ListGetActiveEntry(List(item));
        return active ? sADMEntry->EntryGetID(active) : -1;
    }
};

TEST_F(FillPopupTest, EntriesCountAcrossSeparatorsAndTheStoredKeyIsSelected) {
    hostsdk::ItemRef popup = Popup();
    EXPECT_EQ(FillPopup(dialog_, 14, "<k7bitsData>", 133, true), 0);
    EXPECT_EQ(sADMList->ListNumberOfEntries(List(popup)), 2);
    EXPECT_EQ(ActiveId(popup), 2);
    char text[65];
    sADMEntry->EntryGetText(sADMList->ListIndexEntry(List(popup), 1), text, sizeof text);
    EXPECT_STREQ(text, "7bits");

    // Rebuilding replaces the entries; separators keep their ids.
    EXPECT_EQ(FillPopup(dialog_, 14, "<kPella-CSeries>", 128, true), 0);
    EXPECT_EQ(sADMList->ListNumberOfEntries(List(popup)), 19);
    EXPECT_EQ(sADMEntry->EntryGetID(sADMList->ListIndexEntry(List(popup), 9)), 11);
    EXPECT_EQ(ActiveId(popup), 11);
    EXPECT_EQ(FillPopup(dialog_, 14, "<kRovaQ2>", 128, true), 0);
    EXPECT_EQ(ActiveId(popup), 5);

    // Without rebuild only the selection follows the key.
    EXPECT_EQ(FillPopup(dialog_, 14, "<kVell>", 128, false), 0);
    EXPECT_EQ(sADMList->ListNumberOfEntries(List(popup)), 19);
    EXPECT_EQ(ActiveId(popup), 14);
}

TEST_F(FillPopupTest, JapaneseVariantsPortFallbackAndUnknownLists) {
    hostsdk::ItemRef popup = Popup();
    std::snprintf(gSettings->language, sizeof gSettings->language, "%s", "JAPANESE");
    EXPECT_EQ(FillPopup(dialog_, 14, "<kRovaQ2>", 128, true), 0);
    EXPECT_EQ(sADMList->ListNumberOfEntries(List(popup)), 20);
    EXPECT_EQ(ActiveId(popup), -1) << "the Japanese list has no Rova-Q2";
    EXPECT_EQ(FillPopup(dialog_, 14, "<HP-GL>", 129, true), 0);
    EXPECT_EQ(ActiveId(popup), 3);
    std::snprintf(gSettings->language, sizeof gSettings->language, "%s", "ENGLISH");
    EXPECT_EQ(FillPopup(dialog_, 14, "<HP-GL>", 129, true), 0);
    EXPECT_EQ(sADMList->ListNumberOfEntries(List(popup)), 1);
    EXPECT_EQ(ActiveId(popup), -1);

    // The port list: its caller's entries, the first when nothing matches.
    EXPECT_EQ(FillPopup(dialog_, 14, "", 131, true), 0);
    EXPECT_EQ(sADMList->ListNumberOfEntries(List(popup)), 0);
    for (const char* port : {"COM1", "COM2"}) sADMEntry->EntrySetText(sADMEntry->EntryCreate(List(popup)), port);
    EXPECT_EQ(FillPopup(dialog_, 14, "COM9", 131, false), 0);
    EXPECT_EQ(sADMEntry->EntryGetIndex(sADMList->ListGetActiveEntry(List(popup))), 0);
    EXPECT_EQ(FillPopup(dialog_, 14, "COM2", 131, false), 0);
    EXPECT_EQ(sADMEntry->EntryGetIndex(sADMList->ListGetActiveEntry(List(popup))), 1);

    for (int32_t list : {127, 137, 174, 180}) {
        EXPECT_EQ(CatchErrors([&] { FillPopup(dialog_, 14, "", list, true); }), UnknownError) << list;
    }
    EXPECT_EQ(CatchErrors([&] { FillPopup(dialog_, 99, "", 133, true); }), UnknownError) << "no such item";
}

}  // namespace
}  // namespace plexant::testing
