// Every picture the dialogs name ships in resources/Pictures as ID.png: the
// pictures of every layout row, of the launcher's buttons and those the
// dialogs set or draw from code. Each fits every place that shows it and
// is drawn, not one flat colour.
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/launcher.h"
#include "engine/layout_model.h"
#include "host/dialogs/room.h"
#include "host/face/standin_host.h"
#include "host/runtime/room.h"
#include "plotdialog/layout_preview.h"
#include "plotdialog/plot_dialog.h"
#include "shell/dialog_builder.h"
#include "shell/model_capabilities.h"
#include "ui/dialog_painters.h"

namespace plexant::testing {
namespace {

// Collects what the tests ask of one picture, keyed by its id in Places. The tests first gather
// all uses through Add, and ExpectShipped then checks each id once against the tightest space
// found. The huge starting size means the first use always sets the limits, and the set of labels
// tells a failure message which places need the picture.
struct Room {
    int32_t width = 1 << 30, height = 1 << 30;  // the smallest place that shows the picture
    std::set<std::string> where;
};
using Places = std::map<int32_t, Room>;

// Indexing the map creates the Room on first use; later uses only shrink it. Width and height
// shrink separately, so places of 32 by 16 and 16 by 32 leave 16 by 16, the box that fits both. A
// label given twice for one picture is kept once.
void Add(Places* places, int32_t picture, int32_t width, int32_t height, const std::string& where) {
    Room& room = (*places)[picture];
    room.width = std::min(room.width, width);
    room.height = std::min(room.height, height);
    room.where.insert(where);
}

bool IsPictureType(const char* type) {
    // Turning the type into a string makes the comparisons go by text, not by pointer. The type
    // must not be null.
    const std::string t = type;
    return t == hostsdk::kPictureStaticType || t == hostsdk::kPicturePushButtonType ||
           t == hostsdk::kPictureRadioButtonType;
}

// The picture as the stand-in's drawer draws it over the dialog background.
standin::Picture DrawnOnBackground(int32_t id, int32_t width, int32_t height) {
    const void* suite = nullptr;
    standin::GetBasicSuite()->AcquireSuite("ADM Image Suite", 1, &suite);
    const auto* images = static_cast<const hostsdk::ADMImageSuite*>(suite);
    // The same variable takes the second suite, so the image suite has to be cast and kept before
    // this call.
    standin::GetBasicSuite()->AcquireSuite("ADM Drawer Suite", 7, &suite);
    const auto* drawer = static_cast<const hostsdk::ADMDrawerSuite*>(suite);
    hostsdk::ImageRef image = images->ImageCreate(width, height);
    hostsdk::DrawerRef d = images->ImageBeginDrawer(image);
    const hostsdk::DialogRect all{0, 0, width, height};
    // The background goes down first so that see-through pixels take its colour. A fully
    // transparent picture then comes out as one colour and fails the caller's check.
    drawer->DrawerSetColour(d, hostsdk::kColourBackground);
    drawer->DrawerFillRect(d, &all);
    const hostsdk::DialogPoint at{0, 0};
    drawer->DrawerDrawPictureAt(d, standin::GetPluginRef(), id, &at);
    images->ImageEndDrawer(image);
    // The pixels are read after drawing has ended and before the image is destroyed, since the
    // reference is no use after that.
    standin::Picture picture = standin::ImagePicture(image);
    images->ImageDestroy(image);
    return picture;
}

// Every id with its places: the picture must be there, fit each place and,
// drawn on the dialog background, show more than one colour.
void ExpectShipped(const Places& places) {
    const std::string folder = std::string(PLEXANT_SOURCE_DIR) + "/resources/Pictures";
    standin::ResetHost();
    standin::SetHostVersion(15, 0);
    // DrawnOnBackground passes only an id to the drawer, so the folder must be set before the loop
    // starts.
    standin::SetPictureFolder(folder);
    std::set<int32_t> missing;
    for (const auto& [id, room] : places) {
        std::string where;
        // Each label gets a leading separator, which substr(2) cuts from the front in the
        // messages. Add always stores a label, so the text is long enough for that cut.
        for (const std::string& w : room.where) where += "; " + w;
        const standin::Picture file = standin::Picture::ReadPng(folder + "/" + std::to_string(id) + ".png");
        // A width of zero counts as no picture. The failure doesn't stop the test, so one run
        // reports all the gaps, and the size and colour checks are skipped for this id.
        if (file.width == 0) {
            missing.insert(id);
            ADD_FAILURE() << "picture " << id << " is not in resources/Pictures, named by " << where.substr(2);
            continue;
        }
        // A picture may be smaller than its place or fill it exactly: in a 24 pixel place, 24
        // passes and 25 fails.
        EXPECT_LE(file.width, room.width) << "picture " << id << " is wider than " << where.substr(2);
        EXPECT_LE(file.height, room.height) << "picture " << id << " is taller than " << where.substr(2);
        // The canvas is exactly the size of the picture. On a larger one the bare background
        // around a flat picture would count as a second colour and hide the fault.
        const standin::Picture shown = DrawnOnBackground(id, file.width, file.height);
        const std::set<uint32_t> colours(shown.argb.begin(), shown.argb.end());
        EXPECT_GE(colours.size(), 2u) << "picture " << id << " shows as one flat colour";
    }
    standin::ResetHost();
    if (!missing.empty()) {
        std::string list;
        for (int32_t id : missing) list += " " + std::to_string(id);
        ADD_FAILURE() << missing.size() << " pictures missing:" << list;
    }
}

TEST(DialogPictures, EveryLayoutRowAndLauncherButtonHasItsPicture) {
    Places places;
    for (int32_t layout = 0; layout < kDialogLayoutCount; ++layout) {
        const DialogLayout* spec = FindDialogLayout(layout);
        // A layout number without a layout is skipped, not failed.
        if (spec == nullptr) continue;
        // The row with id -1 ends the table. A row's option is read as a picture id only for the
        // picture types, and 0 there means no picture.
        for (const DialogItemRow* row = spec->rows; row != nullptr && row->id != -1; ++row)
            if (IsPictureType(row->type) && row->option != 0)
                Add(&places, row->option, row->width, row->height,
                    "layout " + std::to_string(layout) + " item " + std::to_string(row->id));
    }
    for (const LauncherButton& button : kLauncherButtons)
        Add(&places, button.icon, 24, 24, "launcher control " + std::to_string(button.controlId));
    Add(&places, 181, 206, 26, "launcher banner");
    ExpectShipped(places);
}

// The pictures the dialogs set on their items or draw themselves, with the
// size of the place that shows them.
TEST(DialogPictures, EveryPictureSetOrDrawnFromCodeHasItsFile) {
    Places places;
    const struct {
        // Both ends of a range count, so 160 to 165 stands for six pictures, and a single picture
        // has the same number twice.
        int32_t first, last, width, height;
        const char* where;
    } kSetFromCode[] = {
        {160, 165, 32, 32, "plot dialog tools 174-177"},
        {208, 209, 32, 32, "plot dialog select tool 175"},
        {225, 226, 32, 32, "plot dialog tools 174, 175 disabled"},
        {452, 453, 32, 32, "plot dialog setting button 193"},
        {328, 335, 32, 32, "plot dialog rotate 59, by rotation"},
        {314, 317, 32, 32, "plot dialog fit 71 and restore 73"},
        {339, 344, 32, 32, "plot dialog read sheet 7 and reset 5"},
        {336, 338, 50, 50, "plot dialog Plot 9"},
        {345, 347, 50, 50, "plot dialog Close 11"},
        {368, 385, 11, 11, "plot dialog align 61-69"},
        {152, 153, 16, 16, "list menus: plot dialog 168, output dialog 64"},
        {430, 431, 16, 16, "plot dialog list menu 168, Tarn3 models"},
        {479, 484, 40, 40, "plot dialog favourites 169, 170"},
        {412, 413, 24, 24, "plot dialog flatbed repeat types 123, 124"},
        {419, 426, 24, 24, "cut preview 26-28"},
        {435, 442, 50, 50, "output dialog rotate 43, by rotation"},
        {433, 434, 18, 15, "output dialog layer rows and header: print and cut marks"},
        {348, 348, 18, 18, "drop-down buttons of the separation and layer rows"},
        {128, 128, 12, 12, "separation list include box"},
        {138, 143, 13, 13, "separation list swatches"},
        {16000, 16001, 13, 13, "trapping colour swatches"},
        {469, 469, 20, 20, "tool set-up help buttons 175, 176 pressed"},
        {358, 362, 97, 72, "shadow function buttons 8-12"},
        {129, 129, 16, 16, "shadow colour gamut warning"},
        {206, 207, 60, 60, "register-mark shape preview 5"},
        {448, 450, 60, 60, "register-mark shape preview 5"},
        {389, 389, 60, 60, "register-mark shape preview 5"},
    };
    for (const auto& range : kSetFromCode)
        for (int32_t id = range.first; id <= range.last; ++id) Add(&places, id, range.width, range.height, range.where);
    // The cast relies on the model keys running from 0 without gaps. Models that share a picture
    // end up in one entry.
    for (int model = 0; model < kModelKeyCount; ++model)
        Add(&places, ModelPictureFor(ModelKeyText(static_cast<ModelKey>(model))), 50, 50,
            "plot dialog model picture 192");
    // Orders from -1 to 8 are tried, so the answer for a negative order must be a shipped picture
    // too.
    for (int32_t order = -1; order <= 8; ++order)
        Add(&places, BuildOrderPicture(order), 24, 24, "plot dialog tile order 96");
    // Areas count from 1, so the base number itself is not asked for.
    for (int32_t area = 1; area <= 5; ++area)
        Add(&places, kCutAreaPictureBase + area, 16, 16, "plot preview cut area number");
    // The space left for the banner comes to 742 by 524.
    Add(&places, kBannerPicture, 794 - 52, 534 - 10, "plot dialog banner");
    ExpectShipped(places);
}

}  // namespace
}  // namespace plexant::testing
