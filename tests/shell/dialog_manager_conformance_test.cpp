// One table of dialog-manager calls and results for every build: the
// stand-in host's headless dialog manager (host 15) and the plug-in's own
// emulation (host 19) answer the same, through the suite pointers only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "shell/suites.h"
#include "support/dialog_fixture.h"
#include "support/dialog_pixels.h"
#include "support/temp_folder.h"

namespace plexant::testing {
namespace {

class ConformanceTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        dialog_ = sADMDialog->DialogCreate(gSettings->pluginRef, "Conformance", 0, 0, nullptr, nullptr);
        ASSERT_NE(dialog_, nullptr);
    }
    void TearDown() override {
        if (dialog_ != nullptr) sADMDialog->DialogDestroy(dialog_);
        DialogTest::TearDown();
    }
    hostsdk::ItemRef Item(const char* type, hostsdk::DialogRect rect = {10, 5, 110, 25}) {
        return sADMItem->ItemCreate(dialog_, ++lastId_, type, &rect, nullptr, nullptr);
    }
    static std::string Text(hostsdk::ItemRef item) {
        char text[256] = "";
        sADMItem->ItemGetText(item, text, sizeof text);
        return text;
    }

    hostsdk::DialogRef dialog_ = nullptr;
    int32_t lastId_ = 0;
};

TEST_F(ConformanceTest, NumbersShowInTheItemsUnitAndPrecision) {
    struct Case {
        int32_t unit, precision;
        float points;
        const char* shown;
    };
    // clang-format off
    const Case cases[] = {
        {hostsdk::kUnitMillimetres, 2, 28.346457f, "10 mm"}, {hostsdk::kUnitMillimetres, 2, 28.5f, "10.05 mm"},
        {hostsdk::kUnitPoints, 2, 12.5f, "12.5 pt"},         {hostsdk::kUnitPoints, 2, 12.0f, "12 pt"},
        {hostsdk::kUnitPoints, 0, 10.4f, "10 pt"},           {hostsdk::kUnitPoints, 3, 2.5f, "2.5 pt"},
        {hostsdk::kUnitPoints, 2, 0.999f, "1 pt"},           {hostsdk::kUnitMillimetres, 2, 20000.0f, "3527.78 mm"},
        {hostsdk::kUnitInches, 2, 72.0f, "1 in"},
    };
    // clang-format on
    for (const Case& c : cases) {
        hostsdk::ItemRef item = Item(hostsdk::kTextEditType);
        sADMItem->ItemSetUnits(item, c.unit);
        sADMItem->ItemSetPrecision(item, c.precision);
        sADMItem->ItemSetFloatValue(item, c.points);
        EXPECT_EQ(Text(item), c.shown) << c.points;
    }
}

TEST_F(ConformanceTest, TypedNumbersAreReadWithTheirOwnUnit) {
    struct Case {
        const char* typed;
        float points;
    };
    const Case cases[] = {{"3.5 cm", 99.2126f}, {"3.5", 9.9213f}, {"5 MM", 14.1732f}, {"abc", 0.0f}};
    hostsdk::ItemRef item = Item(hostsdk::kTextEditType);
    sADMItem->ItemSetUnits(item, hostsdk::kUnitMillimetres);
    for (const Case& c : cases) {
        sADMItem->ItemSetText(item, c.typed);
        EXPECT_NEAR(sADMItem->ItemGetFloatValue(item), c.points, 1e-3) << c.typed;
    }
    sADMItem->ItemSetText(item, "12.7 mm");
    EXPECT_EQ(sADMItem->ItemGetIntValue(item), 12);
}

TEST_F(ConformanceTest, SwitchingUnitsKeepsTheExactValue) {
    hostsdk::ItemRef item = Item(hostsdk::kTextEditType);
    sADMItem->ItemSetUnits(item, hostsdk::kUnitMillimetres);
    sADMItem->ItemSetFloatValue(item, 100.0f * 72.0f / 25.4f);
    for (int i = 0; i < 10; ++i) {
        sADMItem->ItemSetUnits(item, hostsdk::kUnitInches);
        sADMItem->ItemSetUnits(item, hostsdk::kUnitMillimetres);
    }
    EXPECT_EQ(Text(item), "100 mm");
    // Once the user typed, the typed text counts.
    sADMItem->ItemSetText(item, "3.94 in");
    sADMItem->ItemSetUnits(item, hostsdk::kUnitMillimetres);
    EXPECT_EQ(Text(item), "100.08 mm");
}

TEST_F(ConformanceTest, BoundsAndLocalRectanglesRoundTrip) {
    hostsdk::ItemRef item = Item(hostsdk::kUserType, {10, 5, 110, 25});
    hostsdk::DialogRect bounds{};
    sADMItem->ItemGetBoundsRect(item, &bounds);
    EXPECT_EQ(bounds.left, 10);
    EXPECT_EQ(bounds.top, 5);
    EXPECT_EQ(bounds.right, 109);
    EXPECT_EQ(bounds.bottom, 24);
    sADMItem->ItemSetBoundsRect(item, &bounds);
    hostsdk::DialogRect again{};
    sADMItem->ItemGetBoundsRect(item, &again);
    EXPECT_EQ(again.right, 109);
    EXPECT_EQ(again.bottom, 24);
    hostsdk::DialogRect local{};
    for (int i = 0; i < 3; ++i) {
        sADMItem->ItemGetLocalRect(item, &local);
        sADMItem->ItemSetLocalRect(item, &local);
    }
    sADMItem->ItemGetLocalRect(item, &local);
    EXPECT_EQ(local.right, 99);
    EXPECT_EQ(local.bottom, 19);
}

TEST_F(ConformanceTest, FontsTextsAndValuesByType) {
    hostsdk::ItemRef label = Item(hostsdk::kTextStaticType);
    sADMItem->ItemSetFont(label, 2);
    EXPECT_EQ(sADMItem->ItemGetFont(label), 2);

    // A cut text never ends in half a character.
    std::string umlauts;
    for (int i = 0; i < 200; ++i) umlauts += "\xC3\xA4";
    sADMItem->ItemSetText(label, umlauts.c_str());
    char buffer[256];
    sADMItem->ItemGetText(label, buffer, sizeof buffer);
    EXPECT_EQ(std::strlen(buffer), 254u);

    hostsdk::ItemRef box = Item(hostsdk::kTextCheckBoxType);
    sADMItem->ItemSetBooleanValue(box, 5);
    EXPECT_EQ(sADMItem->ItemGetBooleanValue(box), 1);
    EXPECT_EQ(sADMItem->ItemGetBooleanValue(label), 0) << "a static has no boolean value";

    hostsdk::ItemRef slider = Item(hostsdk::kSliderType);
    sADMItem->ItemSetMinFloatValue(slider, 2.5f);
    sADMItem->ItemSetMaxFloatValue(slider, 9.2f);
    sADMItem->ItemSetFloatValue(slider, 1.0f);
    EXPECT_EQ(sADMItem->ItemGetIntValue(slider), 2);
    sADMItem->ItemSetFloatValue(slider, 50.0f);
    EXPECT_EQ(sADMItem->ItemGetIntValue(slider), 10);

    hostsdk::ItemRef popup = Item(hostsdk::kPopupListType);
    hostsdk::ListRef list = sADMItem->ItemGetList(popup);
    for (const char* text : {"one", "two"}) sADMEntry->EntrySetText(sADMList->ListInsertEntry(list, 99), text);
    sADMItem->ItemSetText(popup, "two");
    sADMItem->ItemSetText(popup, "none of them");
    EXPECT_EQ(Text(popup), "two");
    EXPECT_EQ(sADMItem->ItemCreate(dialog_, 99, "ADM Unknown Type", nullptr, nullptr, nullptr), nullptr);
}

void DrawDefault(hostsdk::ItemRef item, hostsdk::DrawerRef d) noexcept { sADMItem->ItemDefaultDraw(item, d); }
void FillRed(hostsdk::ItemRef, hostsdk::DrawerRef d) noexcept {
    const hostsdk::DialogRGB red{0xFF00, 0, 0};
    hostsdk::DialogRect all{};
    sADMDrawer->DrawerGetBoundsRect(d, &all);
    sADMDrawer->DrawerSetRGBColour(d, &red);
    sADMDrawer->DrawerFillRect(d, &all);
}

// A picture button is its picture, the whole face at the item's size, and
// its draw proc paints it; a draw proc's default drawing of a picture item is
// the item's picture (the firmware wizard's banner draws its title on it).
TEST_F(ConformanceTest, PictureItemsShowTheirPicture) {
    const standin::Picture zoomIn = standin::Picture::ReadPng(PLEXANT_BIN_DIR "/Pictures/461.png");  // opaque, 16 x 16
    ASSERT_EQ(zoomIn.width, 16);
    const auto expectShown = [&](hostsdk::ItemRef item, const char* what) {
        const standin::Picture shown = standin::RenderItem(item);
        ASSERT_EQ(shown.width, 16) << what;
        int32_t unlike = 0;
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x) unlike += shown.At(x, y) != zoomIn.At(x, y) ? 1 : 0;
        EXPECT_EQ(unlike, 0) << what;
    };
    hostsdk::ItemRef button = Item(hostsdk::kPicturePushButtonType, {10, 5, 26, 21});
    sADMItem->ItemSetPictureID(button, 461);
    expectShown(button, "picture button");
    hostsdk::ItemRef banner = Item(hostsdk::kPictureStaticType, {40, 5, 56, 21});
    sADMItem->ItemSetPictureID(banner, 461);
    sADMItem->ItemSetDrawProc(banner, DrawDefault);
    expectShown(banner, "picture drawn by default under a draw proc");
    sADMItem->ItemSetDrawProc(button, FillRed);
    EXPECT_EQ(standin::RenderItem(button).At(8, 8), 0xFFFF0000u) << "the picture button's draw proc paints it";
}

TEST_F(ConformanceTest, ListRowsAre17PixelsWhateverTheDialogCodeAsks) {
    hostsdk::ItemRef box = Item(hostsdk::kListBoxType, {10, 5, 210, 105});
    hostsdk::ListRef list = sADMItem->ItemGetList(box);
    sADMList->ListSetEntryHeight(list, 19);
    for (int i = 0; i < 3; ++i) sADMEntry->EntryCreate(list);
    hostsdk::DialogRect local{}, bounds{};
    sADMEntry->EntryGetLocalRect(sADMList->ListIndexEntry(list, 2), &local);
    sADMEntry->EntryGetBoundsRect(sADMList->ListIndexEntry(list, 2), &bounds);
    EXPECT_EQ(local.bottom - local.top, 17);
    EXPECT_EQ(bounds.top, 34);
    EXPECT_EQ(bounds.bottom, 50);
}

// The folder chooser is the host's, and so is the application's name.
TEST_F(ConformanceTest, TheFolderChooserAndTheApplicationNameAreTheHosts) {
    const int asked = standin::CallCount("AI User Suite.FolderDialog");
    standin::AnswerFolderChooser("/tmp/jobs");
    standin::AnswerFolderChooser("");
    char path[64] = "";
    EXPECT_EQ(sADMBasic->AskFolder("Hot folder", "/tmp", path, sizeof path), 1);
    EXPECT_STREQ(path, "/tmp/jobs");
    EXPECT_EQ(sADMBasic->AskFolder("Hot folder", "/tmp", path, sizeof path), 0) << "cancelled";
    EXPECT_EQ(standin::CallCount("AI User Suite.FolderDialog"), asked + 2);
    char name[64] = "";
    sADMHost->GetAppName(name, sizeof name);
    EXPECT_STREQ(name, "plexhost");
}


// A modal dialog under the host's script: button 4 and every event of the
// user item 5 invalidate item 5, which counts its paints.
int gPaints = 0;
std::vector<int> gPaintsSeen;  // the count at each notify and track event

void CountPaint(hostsdk::ItemRef, hostsdk::DrawerRef) noexcept { ++gPaints; }

void SeeAndInvalidate(hostsdk::ItemRef item) {
    gPaintsSeen.push_back(gPaints);
    sADMItem->ItemInvalidate(sADMDialog->DialogGetItem(sADMItem->ItemGetDialog(item), 5));
}

hostsdk::HostError InitPaintDialog(hostsdk::DialogRef dialog) noexcept {
    const hostsdk::DialogRect size{0, 0, 200, 100};
    sADMDialog->DialogSetLocalRect(dialog, &size);
    const hostsdk::DialogRect ok{10, 10, 60, 30}, other{10, 40, 60, 60}, user{80, 10, 180, 90};
    sADMItem->ItemCreate(dialog, 1, hostsdk::kTextPushButtonType, &ok, nullptr, nullptr);
    hostsdk::ItemRef button = sADMItem->ItemCreate(dialog, 4, hostsdk::kTextPushButtonType, &other, nullptr, nullptr);
    sADMItem->ItemSetNotifyProc(button,
                                [](hostsdk::ItemRef item, hostsdk::NotifierRef) noexcept { SeeAndInvalidate(item); });
    hostsdk::ItemRef canvas = sADMItem->ItemCreate(dialog, 5, hostsdk::kUserType, &user, nullptr, nullptr);
    sADMItem->ItemSetDrawProc(canvas, CountPaint);
    sADMItem->ItemSetTrackProc(canvas, [](hostsdk::ItemRef item, hostsdk::TrackerRef) noexcept -> int32_t {
        SeeAndInvalidate(item);
        return 0;
    });
    return 0;
}

// What a scripted event invalidates is painted before the next event, as
// between a user's clicks and mouse moves.
TEST_F(DialogTest, AScriptedEventsInvalidationsArePaintedBeforeTheNextEvent) {
    gPaints = 0;
    gPaintsSeen.clear();
    for (const char* line : {R"("Conformance Paint" click 4)", R"("Conformance Paint" click 4)",
                             R"("Conformance Paint" drag 5 10 10 40 10 steps 3)", R"("Conformance Paint" click 1)"}) {
        std::string name, error;
        standin::DialogAction action;
        ASSERT_TRUE(standin::ParseDialogAction(line, &name, &action, &error)) << error;
        standin::QueueDialogAction(name, action);
    }
    EXPECT_EQ(sADMDialog->DialogModal(gSettings->pluginRef, "Conformance Paint", 0, 0, InitPaintDialog, nullptr), 1);
    // The buttons' notifies, then the drag's press, first move, three steps and release.
    ASSERT_EQ(gPaintsSeen.size(), 2u + 6u);
    // Painted once when it showed, however often the display exposed it; then once for each event.
    for (size_t i = 0; i < gPaintsSeen.size(); ++i) EXPECT_EQ(gPaintsSeen[i], 1 + static_cast<int>(i)) << i;
}

// TrackerTestModifier answers the bits of the mask that are set.
int32_t gTestedBits = -1;

hostsdk::HostError InitTrackDialog(hostsdk::DialogRef dialog) noexcept {
    const hostsdk::DialogRect size{0, 0, 200, 100}, ok{10, 10, 60, 30}, user{80, 10, 180, 90};
    sADMDialog->DialogSetLocalRect(dialog, &size);
    sADMItem->ItemCreate(dialog, 1, hostsdk::kTextPushButtonType, &ok, nullptr, nullptr);
    hostsdk::ItemRef canvas = sADMItem->ItemCreate(dialog, 5, hostsdk::kUserType, &user, nullptr, nullptr);
    sADMItem->ItemSetTrackProc(canvas, [](hostsdk::ItemRef, hostsdk::TrackerRef tracker) noexcept -> int32_t {
        if (sADMTracker->TrackerGetAction(tracker) == hostsdk::kTrackLeftDown)
            gTestedBits = sADMTracker->TrackerTestModifier(tracker, hostsdk::kModLeftButton | hostsdk::kModShift |
                                                                        hostsdk::kModAlt);
        return 1;
    });
    return 0;
}

TEST_F(DialogTest, TrackerTestModifierAnswersTheMaskedBits) {
    gTestedBits = -1;
    QueueDialogLine(R"("Conformance Track" click 5 shift)");
    QueueDialogLine(R"("Conformance Track" click 1)");
    ASSERT_EQ(sADMDialog->DialogModal(gSettings->pluginRef, "Conformance Track", 0, 0, InitTrackDialog, nullptr), 1);
    EXPECT_EQ(gTestedBits, hostsdk::kModLeftButton | hostsdk::kModShift);
}

// A typed number is held to the spin edit's limits as the user leaves the
// field and shown again; a text without a number keeps the last value. What
// the last notify reads and what the field shows at the end is one value.
std::vector<float> gSpinValues;  // what the notify proc read, in points

hostsdk::HostError InitSpinDialog(hostsdk::DialogRef dialog) noexcept {
    const hostsdk::DialogRect size{0, 0, 200, 100}, ok{10, 10, 60, 30}, mm{80, 10, 160, 30}, plain{80, 40, 160, 60};
    sADMDialog->DialogSetLocalRect(dialog, &size);
    sADMItem->ItemCreate(dialog, 1, hostsdk::kTextPushButtonType, &ok, nullptr, nullptr);
    const auto record = [](hostsdk::ItemRef item, hostsdk::NotifierRef) noexcept {
        gSpinValues.push_back(sADMItem->ItemGetFloatValue(item));
    };
    constexpr float kMmPoints = 2.834645669291339f;
    hostsdk::ItemRef length = sADMItem->ItemCreate(dialog, 3, hostsdk::kSpinEditType, &mm, nullptr, nullptr);
    sADMItem->ItemSetUnits(length, hostsdk::kUnitMillimetres);
    sADMItem->ItemSetMinFloatValue(length, 1 * kMmPoints);
    sADMItem->ItemSetMaxFloatValue(length, 100 * kMmPoints);
    sADMItem->ItemSetFloatValue(length, 10 * kMmPoints);
    sADMItem->ItemSetNotifyProc(length, record);
    hostsdk::ItemRef count = sADMItem->ItemCreate(dialog, 4, hostsdk::kSpinEditType, &plain, nullptr, nullptr);
    sADMItem->ItemSetUnits(count, 0);
    sADMItem->ItemSetPrecision(count, 1);
    sADMItem->ItemSetMinFloatValue(count, 0);
    sADMItem->ItemSetMaxFloatValue(count, 2.5f);
    sADMItem->ItemSetFloatValue(count, 0.3f);
    sADMItem->ItemSetNotifyProc(count, record);
    return 0;
}

TEST_F(DialogTest, ATypedNumberIsHeldToTheLimitsAndShownAgain) {
    constexpr float kMmPoints = 2.834645669291339f;
    // clang-format off
    const struct {
        int32_t item;
        const char* typed;
        const char* shown;
        float points;
    } cases[] = {
        {3, "50 mm", "50 mm", 50 * kMmPoints},   {3, "500 mm", "100 mm", 100 * kMmPoints},
        {3, "0.5", "1 mm", 1 * kMmPoints},       {3, "-5 mm", "1 mm", 1 * kMmPoints},
        {3, "3 cm", "30 mm", 30 * kMmPoints},    {3, "1e999", "100 mm", 100 * kMmPoints},
        {3, "abc", "10 mm", 10 * kMmPoints},     {3, "nan", "10 mm", 10 * kMmPoints},
        {3, "", "10 mm", 10 * kMmPoints},        {4, "9", "2.5 ", 2.5f},
        {4, "x", "0.3 ", 0.3f},
        // The point is the separator: a number that stops at a comma is not read.
        {3, "1,7 mm", "10 mm", 10 * kMmPoints},  {4, "0,4", "0.3 ", 0.3f},
        {4, "1.5,", "0.3 ", 0.3f},
    };
    // clang-format on
    for (const auto& c : cases) {
        gSpinValues.clear();
        QueueDialogLine("\"Conformance Spin\" set " + std::to_string(c.item) + " \"" + c.typed + "\"");
        QueueDialogLine(R"("Conformance Spin" click 1)");
        ASSERT_EQ(sADMDialog->DialogModal(gSettings->pluginRef, "Conformance Spin", 0, 0, InitSpinDialog, nullptr), 1);
        ASSERT_FALSE(gSpinValues.empty()) << c.typed;
        EXPECT_NEAR(gSpinValues.back(), c.points, 1e-3) << c.typed;
        EXPECT_EQ(ItemOf(standin::DialogRuns().back(), c.item).text, c.shown) << c.typed;
    }
}

// A count field as the plot dialog's copies: whole numbers 1 to 5100; its
// notify reads the count as an integer and holds it to the limits.
std::vector<int32_t> gCounts;

hostsdk::HostError InitCountDialog(hostsdk::DialogRef dialog) noexcept {
    const hostsdk::DialogRect size{0, 0, 200, 100}, ok{10, 10, 60, 30}, field{80, 10, 160, 30};
    sADMDialog->DialogSetLocalRect(dialog, &size);
    sADMItem->ItemCreate(dialog, 1, hostsdk::kTextPushButtonType, &ok, nullptr, nullptr);
    hostsdk::ItemRef count = sADMItem->ItemCreate(dialog, 3, hostsdk::kSpinEditType, &field, nullptr, nullptr);
    sADMItem->ItemSetUnits(count, 0);
    sADMItem->ItemSetMinIntValue(count, 1);
    sADMItem->ItemSetMaxIntValue(count, 5100);
    sADMItem->ItemSetIntValue(count, 1);
    sADMItem->ItemSetNotifyProc(count, [](hostsdk::ItemRef item, hostsdk::NotifierRef) noexcept {
        const int32_t value = std::clamp(sADMItem->ItemGetIntValue(item), 1, 5100);
        sADMItem->ItemSetIntValue(item, value);
        gCounts.push_back(value);
    });
    return 0;
}

// A number typed in any form the field reads is one number on both builds:
// committed as the field is left, held to the limits, then the dialog hears.
TEST_F(DialogTest, ATypedCountIsTheSameNumberOnEveryBuild) {
    const struct {
        const char* typed;
        int32_t count;
    } cases[] = {{"5e3", 5000}, {"1e999", 5100}, {"0x10", 16},  {"7abc", 7},
                 {"-3", 1},     {"99999", 5100}, {"inf", 5100}, {"12,5", 1}};
    for (const auto& c : cases) {
        gCounts.clear();
        QueueDialogLine(std::string(R"("Conformance Count" set 3 ")") + c.typed + "\"");
        QueueDialogLine(R"("Conformance Count" click 1)");
        ASSERT_EQ(sADMDialog->DialogModal(gSettings->pluginRef, "Conformance Count", 0, 0, InitCountDialog, nullptr),
                  1);
        ASSERT_FALSE(gCounts.empty()) << c.typed;
        EXPECT_EQ(gCounts.front(), c.count) << c.typed << ": the first notify";
        EXPECT_EQ(gCounts.back(), c.count) << c.typed;
        EXPECT_EQ(std::atoi(ItemOf(standin::DialogRuns().back(), 3).text.c_str()), c.count) << c.typed;
    }
}

// A horizontal and a vertical scroll bar (positions 0 to 100, a page of 25,
// arrows of 16 pixels, so a thumb of 33 on a track of 168) and a slider
// (0 to 80 over 88 pixels, an 8-pixel thumb); each notify records the
// item and the position it read.
std::vector<std::pair<int32_t, int32_t>> gScrolls;

hostsdk::HostError InitScrollDialog(hostsdk::DialogRef dialog) noexcept {
    const hostsdk::DialogRect size{0, 0, 320, 240}, ok{10, 210, 60, 230};
    sADMDialog->DialogSetLocalRect(dialog, &size);
    sADMItem->ItemCreate(dialog, 1, hostsdk::kTextPushButtonType, &ok, nullptr, nullptr);
    const auto record = [](hostsdk::ItemRef item, hostsdk::NotifierRef) noexcept {
        gScrolls.emplace_back(sADMItem->ItemGetID(item), static_cast<int32_t>(sADMItem->ItemGetFloatValue(item)));
    };
    const hostsdk::DialogRect across{10, 10, 210, 26}, upright{250, 10, 266, 210}, slider{10, 60, 98, 80};
    for (const auto& [id, type, rect, maximum] :
         {std::tuple{2, hostsdk::kScrollbarType, across, 100}, std::tuple{3, hostsdk::kScrollbarType, upright, 100},
          std::tuple{4, hostsdk::kSliderType, slider, 80}}) {
        hostsdk::ItemRef item = sADMItem->ItemCreate(dialog, id, type, &rect, nullptr, nullptr);
        sADMItem->ItemSetMinIntValue(item, 0);
        sADMItem->ItemSetMaxIntValue(item, maximum);
        sADMItem->ItemSetSmallIncrement(item, 1);
        if (std::strcmp(type, hostsdk::kScrollbarType) == 0) sADMItem->ItemSetLargeIncrement(item, 25);
        sADMItem->ItemSetFloatValue(item, 0);
        sADMItem->ItemSetNotifyProc(item, record);
    }
    return 0;
}

// Presses and drags as a person makes them: an arrow steps by the small
// increment, the track beside the thumb by the page, a drag of the thumb by
// its travel; each change notifies once, and the thumb's release once more.
TEST_F(DialogTest, ScrollBarsAndSlidersMoveUnderPressesAndDragsAndNotify) {
    // clang-format off
    const struct {
        const char* actions;  // on the dialog, one a line
        int32_t item, position;
        size_t notifies;
    } cases[] = {
        {"click 2 200 8", 2, 1, 1},                       // the right arrow
        {"click 2 100 8", 2, 25, 1},                      // the track right of the thumb
        {"click 2 100 8\nclick 2 100 8\nclick 2 4 8", 2, 49, 3},
        {"click 3 8 150", 3, 25, 1},                      // the vertical bar's track below its thumb
        // 54 of the 135 pixels of travel: the first move, four steps, the release.
        {"drag 3 8 30 8 84 steps 4", 3, 40, 1 + 4 + 1},
        {"drag 2 30 8 300 8 steps 3", 2, 100, 1 + 2 + 1},  // beyond the end: held at the maximum
        {"drag 4 4 10 44 10 steps 2", 4, 40, 1 + 2 + 1},   // the slider's thumb, 40 of its 80 pixels
        {"click 4 84 10", 4, 80, 1 + 1},                   // the slider's track: the thumb jumps there
    };
    // clang-format on
    for (const auto& c : cases) {
        gScrolls.clear();
        std::string lines = c.actions;
        for (size_t from = 0, end = 0; from <= lines.size(); from = end + 1) {
            end = std::min(lines.find('\n', from), lines.size());
            QueueDialogLine("\"Conformance Scroll\" " + lines.substr(from, end - from));
        }
        QueueDialogLine(R"("Conformance Scroll" click 1)");
        ASSERT_EQ(sADMDialog->DialogModal(gSettings->pluginRef, "Conformance Scroll", 0, 0, InitScrollDialog, nullptr),
                  1);
        EXPECT_TRUE(standin::DialogRuns().back().problems.empty()) << c.actions;
        EXPECT_EQ(ItemOf(standin::DialogRuns().back(), c.item).position, c.position) << c.actions;
        EXPECT_EQ(gScrolls.size(), c.notifies) << c.actions;
        for (const auto& [id, position] : gScrolls) EXPECT_EQ(id, c.item) << c.actions;
        if (!gScrolls.empty()) {
            EXPECT_EQ(gScrolls.back().second, c.position) << c.actions;
        }
    }
}

// The vertical bar's thumb is drawn where its position puts it: between the
// pictures at the first and the last position its track (inside its arrows,
// which a toolkit may grey at an end) changes in its top and bottom thirds only.
TEST_F(DialogTest, AVerticalScrollBarsThumbIsDrawnWhereItsPositionIs) {
    const TempFolder folder("conformance-scroll");
    const std::string top = folder.File("top.png"), bottom = folder.File("bottom.png");
    QueueDialogActions("Conformance Scroll", std::vector<std::string>{"snapshot 0 \"" + top + "\"",
                                                                      "drag 3 8 30 8 400 steps 2",
                                                                      "snapshot 0 \"" + bottom + "\"", "end 1"});
    ASSERT_EQ(sADMDialog->DialogModal(gSettings->pluginRef, "Conformance Scroll", 0, 0, InitScrollDialog, nullptr), 1);
    EXPECT_EQ(ItemOf(standin::DialogRuns().back(), 3).position, 100);
    const standin::Picture first = standin::Picture::ReadPng(top), last = standin::Picture::ReadPng(bottom);
    ASSERT_EQ(first.width, 320);
    ASSERT_EQ(last.width, 320);
    std::vector<int32_t> changed;  // rows of the track (from the bar's top) that differ
    for (int32_t y = 10 + 16; y < 210 - 16; ++y)
        for (int32_t x = 252; x < 264; ++x)
            if (first.At(x, y) != last.At(x, y)) {
                changed.push_back(y - 10);
                break;
            }
    ASSERT_FALSE(changed.empty()) << "the thumb did not move";
    for (int32_t row : changed) EXPECT_TRUE(row < 70 || row >= 130) << "row " << row << " is in the middle third";
    EXPECT_LT(changed.front(), 40);
    EXPECT_GT(changed.back(), 160);
}

// A grip as the plot dialog's: it follows the pointer, moving by the
// pointer's travel on the screen since the press.
hostsdk::DialogPoint gGripPress{};
hostsdk::DialogRect gGripStart{};

hostsdk::HostError InitGripDialog(hostsdk::DialogRef dialog) noexcept {
    const hostsdk::DialogRect size{0, 0, 300, 200}, ok{10, 10, 60, 30}, grip{100, 100, 113, 113};
    sADMDialog->DialogSetLocalRect(dialog, &size);
    sADMItem->ItemCreate(dialog, 1, hostsdk::kTextPushButtonType, &ok, nullptr, nullptr);
    hostsdk::ItemRef item = sADMItem->ItemCreate(dialog, 5, hostsdk::kUserType, &grip, nullptr, nullptr);
    sADMItem->ItemSetMask(item, 0x40006);
    sADMItem->ItemSetTrackProc(item, [](hostsdk::ItemRef item, hostsdk::TrackerRef tracker) noexcept -> int32_t {
        hostsdk::DialogPoint p{};
        sADMTracker->TrackerGetPoint(tracker, &p);
        sADMItem->ItemLocalToScreenPoint(item, &p);
        if (sADMTracker->TrackerGetAction(tracker) == hostsdk::kTrackLeftDown) {
            gGripPress = p;
            sADMItem->ItemGetBoundsRect(item, &gGripStart);
            return 0;
        }
        const int32_t dx = p.h - gGripPress.h, dy = p.v - gGripPress.v;
        const hostsdk::DialogRect moved{gGripStart.left + dx, gGripStart.top + dy, gGripStart.right + dx,
                                        gGripStart.bottom + dy};
        sADMItem->ItemSetBoundsRect(item, &moved);
        return 0;
    });
    return 0;
}

// A scripted drag moves the pointer by what it says, even on an item that
// moves under it.
TEST_F(DialogTest, AScriptedDragOfAGripMovesItByTheDragsTravel) {
    QueueDialogLine(R"("Conformance Grip" drag 5 6 6 56 36 steps 4)");
    QueueDialogLine(R"("Conformance Grip" click 1)");
    ASSERT_EQ(sADMDialog->DialogModal(gSettings->pluginRef, "Conformance Grip", 0, 0, InitGripDialog, nullptr), 1);
    const hostsdk::IntRect moved = ItemOf(standin::DialogRuns().back(), 5).bounds;
    EXPECT_EQ(moved.left, 150);
    EXPECT_EQ(moved.top, 130);
}

// A check box and a field made before the frames round them; three statics,
// one of each justification; a sentence wrapped on three lines of 200.
hostsdk::HostError InitSeenDialog(hostsdk::DialogRef dialog) noexcept {
    const auto make = [dialog](int32_t id, const char* type, hostsdk::DialogRect r, const char* text,
                               int32_t justify = 0) {
        hostsdk::ItemRef item = sADMDialog->DialogCreateItem(dialog, id, type, &r, nullptr, nullptr);
        sADMItem->ItemSetText(item, text);
        sADMItem->ItemSetJustify(item, justify);
    };
    const hostsdk::DialogRect local{0, 0, 320, 260};
    sADMDialog->DialogSetLocalRect(dialog, &local);
    make(1, hostsdk::kTextPushButtonType, {220, 230, 300, 250}, "OK");
    make(2, hostsdk::kTextCheckBoxType, {30, 30, 120, 46}, "Inside");
    make(3, hostsdk::kTextEditType, {30, 55, 150, 75}, "a value");
    make(4, hostsdk::kFrameType, {20, 10, 300, 90}, "Group");
    make(5, hostsdk::kFrameType, {20, 95, 300, 97}, "");
    make(6, hostsdk::kTextStaticType, {10, 105, 310, 121}, "Left", 0);
    make(7, hostsdk::kTextStaticType, {10, 125, 310, 141}, "Centre", 1);
    make(8, hostsdk::kTextStaticType, {10, 145, 310, 161}, "Right", 2);
    make(9, hostsdk::kTextStaticType, {10, 170, 210, 210},
         "The quick brown fox jumps over the lazy dog\nand then the cat.");
    return 0;
}

// The columns of the box (edges included) with ink, as the first and the last.
std::pair<int32_t, int32_t> InkColumns(const standin::Picture& picture, const hostsdk::IntRect& box) {
    const uint32_t background = picture.At(1, picture.height - 2);
    int32_t first = -1, last = -1;
    for (int32_t x = box.left; x <= box.right; ++x)
        for (int32_t y = box.top; y <= box.bottom; ++y)
            if (picture.At(x, y) != background) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

TEST_F(DialogTest, WhatAPersonSeesFramesUnderTheirItemsTextsWrappedAndJustified) {
    const TempFolder folder("conformance-seen");
    const std::string file = folder.File("seen.png");
    QueueDialogActions("Conformance Seen", std::vector<std::string>{"snapshot 0 \"" + file + "\"", "end 1"});
    ASSERT_EQ(sADMDialog->DialogModal(gSettings->pluginRef, "Conformance Seen", 0, 0, InitSeenDialog, nullptr), 1);
    const standin::DialogRun& run = standin::DialogRuns().back();
    ASSERT_EQ(run.snapshots, std::vector<std::string>{file});
    const standin::Picture picture = standin::Picture::ReadPng(file);
    ASSERT_EQ(picture.width, 320);
    EXPECT_EQ(DialogPixels(picture, std::string(PLEXANT_BIN_DIR) + "/Pictures").Faults(run.items),
              std::vector<std::string>{});
    // Left from the left edge, centred about the middle, right to the right edge (2 pixels of the face's bearings).
    const auto [leftFrom, leftTo] = InkColumns(picture, ItemOf(run, 6).bounds);
    const auto [centreFrom, centreTo] = InkColumns(picture, ItemOf(run, 7).bounds);
    const auto [rightFrom, rightTo] = InkColumns(picture, ItemOf(run, 8).bounds);
    EXPECT_LE(leftFrom, 10 + 2);
    EXPECT_LE(std::abs((centreFrom + centreTo) / 2 - 160), 3) << centreFrom << ".." << centreTo;
    EXPECT_GE(rightTo, 309 - 2);
    EXPECT_LT(leftTo, 160);
    EXPECT_GT(rightFrom, 160);
}

// Japanese text: measured by its characters' widths alike on both builds,
// wrapped where the characters fit, and drawn in a face that has its glyphs
// (two different characters do not draw the same box).
hostsdk::HostError InitJapaneseDialog(hostsdk::DialogRef dialog) noexcept {
    const auto make = [dialog](int32_t id, hostsdk::DialogRect r, const char* text) {
        hostsdk::ItemRef item =
            sADMDialog->DialogCreateItem(dialog, id, hostsdk::kTextStaticType, &r, nullptr, nullptr);
        sADMItem->ItemSetText(item, text);
    };
    const hostsdk::DialogRect local{0, 0, 320, 120};
    sADMDialog->DialogSetLocalRect(dialog, &local);
    make(1, {10, 10, 310, 50}, "選択したオブジェクトを新しいカットレイヤーに移動します。元のレイヤーには残りません。");
    make(2, {10, 60, 40, 76}, "選");
    make(3, {60, 60, 90, 76}, "択");
    return 0;
}

TEST_F(DialogTest, JapaneseTextIsMeasuredWrappedAndDrawnByItsOwnGlyphs) {
    hostsdk::DialogRef measuring = sADMDialog->DialogCreate(gSettings->pluginRef, "Measure", 0, 0, nullptr, nullptr);
    ASSERT_NE(measuring, nullptr);
    const hostsdk::DialogRect rect{0, 0, 100, 20};
    hostsdk::ItemRef label = sADMItem->ItemCreate(measuring, 1, hostsdk::kTextStaticType, &rect, nullptr, nullptr);
    // clang-format off
    const struct {
        const char* text;
        int32_t font;
        hostsdk::DialogPoint best;  // h the width, v the height
    } cases[] = {
        {"カット", 0, {36, 12}},
        {"カット", 2, {30, 10}},
        {"Plot 日本\nＡＢ", 0, {54, 24}},
    };
    // clang-format on
    for (const auto& c : cases) {
        sADMItem->ItemSetFont(label, c.font);
        sADMItem->ItemSetText(label, c.text);
        hostsdk::DialogPoint best{};
        sADMItem->ItemGetBestSize(label, &best);
        EXPECT_EQ(best.h, c.best.h) << c.text;
        EXPECT_EQ(best.v, c.best.v) << c.text;
    }
    sADMDialog->DialogDestroy(measuring);

    const TempFolder folder("conformance-japanese");
    const std::string file = folder.File("japanese.png");
    QueueDialogActions("Conformance Japanese", std::vector<std::string>{"snapshot 0 \"" + file + "\"", "end 1"});
    ASSERT_EQ(sADMDialog->DialogModal(gSettings->pluginRef, "Conformance Japanese", 0, 0, InitJapaneseDialog, nullptr),
              1);
    const standin::DialogRun& run = standin::DialogRuns().back();
    const standin::Picture picture = standin::Picture::ReadPng(file);
    EXPECT_EQ(DialogPixels(picture, std::string(PLEXANT_BIN_DIR) + "/Pictures").Faults(run.items),
              std::vector<std::string>{});
    // Two lines, the first of 25 characters filling most of its 300 pixels.
    const hostsdk::IntRect sentence = ItemOf(run, 1).bounds;
    const auto [firstFrom, firstTo] =
        InkColumns(picture, {sentence.left, sentence.top, sentence.right, sentence.top + 11});
    const auto [secondFrom, secondTo] =
        InkColumns(picture, {sentence.left, sentence.top + 12, sentence.right, sentence.top + 23});
    EXPECT_GT(firstTo - firstFrom, 220) << firstFrom << ".." << firstTo;
    EXPECT_LT(firstTo, sentence.right + 1);
    EXPECT_GT(secondTo - secondFrom, 150) << secondFrom << ".." << secondTo;
    // Each character's ink, as a pattern of the item's pixels: a missing glyph's box is the same for both.
    const auto pattern = [&picture](const hostsdk::IntRect& box) {
        std::string ink;
        const uint32_t background = picture.At(1, picture.height - 2);
        for (int32_t y = box.top; y <= box.bottom; ++y)
            for (int32_t x = box.left; x <= box.right; ++x) ink += picture.At(x, y) != background ? '#' : '.';
        return ink;
    };
    const std::string first = pattern(ItemOf(run, 2).bounds), second = pattern(ItemOf(run, 3).bounds);
    EXPECT_GT(std::count(first.begin(), first.end(), '#'), 20);
    EXPECT_NE(first, second);
}

}  // namespace
}  // namespace plexant::testing
