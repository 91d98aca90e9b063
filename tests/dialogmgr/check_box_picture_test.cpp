// A picture taken right after a click on a check box shows the box as it
// stays: ticked, in the colour of a box that was ticked all along.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/suites.h"
#include "support/dialog_fixture.h"
#include "support/temp_folder.h"

namespace plexant::testing {
namespace {

constexpr hostsdk::DialogRect kTickedBox{20, 20, 120, 36}, kClickedBox{20, 50, 120, 66};

hostsdk::HostError InitBoxesDialog(hostsdk::DialogRef dialog) noexcept {
    const hostsdk::DialogRect local{0, 0, 200, 120}, ok{110, 90, 190, 110};
    sADMDialog->DialogSetLocalRect(dialog, &local);
    sADMDialog->DialogCreateItem(dialog, 1, hostsdk::kTextPushButtonType, &ok, nullptr, nullptr);
    // Both boxes say the same, so that the same pixels show the same state.
    hostsdk::ItemRef ticked =
        sADMDialog->DialogCreateItem(dialog, 2, hostsdk::kTextCheckBoxType, &kTickedBox, nullptr, nullptr);
    sADMItem->ItemSetText(ticked, "Box");
    sADMItem->ItemSetBooleanValue(ticked, 1);
    hostsdk::ItemRef clicked =
        sADMDialog->DialogCreateItem(dialog, 3, hostsdk::kTextCheckBoxType, &kClickedBox, nullptr, nullptr);
    sADMItem->ItemSetText(clicked, "Box");
    return 0;
}

// The box of the check box at that item rectangle: its first 16 pixels from
// the left, the item's height.
std::vector<uint32_t> BoxPixels(const standin::Picture& picture, const hostsdk::DialogRect& item) {
    std::vector<uint32_t> pixels;
    for (int32_t y = item.top; y < item.bottom; ++y)
        for (int32_t x = item.left; x < item.left + 16; ++x) pixels.push_back(picture.At(x, y) & 0xFFFFFF);
    return pixels;
}

TEST_F(DialogTest, ABoxPicturedAtOnceAfterItsClickIsDrawnAsItStays) {
    const TempFolder folder("check-box-picture");
    const std::string file = folder.File("clicked.png");
    QueueDialogActions("Boxes", std::vector<std::string>{"click 3", "snapshot 0 \"" + file + "\"", "end 1"});
    ASSERT_EQ(sADMDialog->DialogModal(gSettings->pluginRef, "Boxes", 0, 0, InitBoxesDialog, nullptr), 1);
    const standin::DialogRun& run = standin::DialogRuns().back();
    ASSERT_EQ(run.problems, std::vector<std::string>{});
    EXPECT_EQ(ItemOf(run, 3).boolValue, 1);
    const standin::Picture picture = standin::Picture::ReadPng(file);
    ASSERT_EQ(picture.width, 200);
    const std::vector<uint32_t> ticked = BoxPixels(picture, kTickedBox);
    const std::vector<uint32_t> clicked = BoxPixels(picture, kClickedBox);
    int differing = 0;
    for (size_t i = 0; i < ticked.size(); ++i) differing += ticked[i] != clicked[i] ? 1 : 0;
    EXPECT_EQ(differing, 0) << "of " << ticked.size() << " pixels of the box";
}

}  // namespace
}  // namespace plexant::testing
