// The project's placeholder pictures and cursors beside the plug-in: the
// first pictures and every cursor at their sizes, and the drawer draws them
// as the file is now. (That every picture the dialogs name is there, the
// shell's DialogPictures walk checks.)
#include <cstdint>
#include <fstream>
#include <string>

#include "host/dialogs/room.h"
#include "host/runtime/room.h"
#include "standin/host/host_fixture.h"
#include "support/temp_folder.h"

namespace {

// Width and height from a PNG file's header; 0 x 0 when it is none.
std::pair<uint32_t, uint32_t> PngSize(const std::string& path) {
    // Zeroed first, so a missing or too short file leaves zeros behind. The 24 bytes are the
    // 8-byte signature, the first chunk's length and type at 4 bytes each, then width and height
    // at 4 bytes each.
    unsigned char head[24] = {};
    std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(head), sizeof head);
    // The signature's first byte is not a letter, so the comparison starts at the second.
    if (std::string(reinterpret_cast<char*>(head + 1), 3) != "PNG") return {0, 0};
    // PNG numbers have their highest byte first: 0, 0, 0, 24 reads as 24. Each byte is widened to
    // uint32_t before the shift, because a byte of 128 or more shifted by 24 would not fit a
    // signed int.
    const auto be = [&](int at) {
        return uint32_t{head[at]} << 24 | uint32_t{head[at + 1]} << 16 | uint32_t{head[at + 2]} << 8 | head[at + 3];
    };
    return {be(16), be(20)};
}

TEST(PlaceholderPictures, EveryPictureAndCursorTheDialogsNameIsThereAtItsSize) {
    const std::string resources = std::string(PLEXANT_SOURCE_DIR) + "/resources/";
    // Both ends of a range count, and every id in it has the same size: {138, 143, 13, 13} stands
    // for six files of 13 x 13.
    const struct {
        int first, last;
        uint32_t width, height;
    } pictures[] = {
        {128, 128, 12, 12}, {129, 129, 16, 16}, {130, 131, 24, 24}, {136, 136, 100, 20}, {138, 143, 13, 13},
        {204, 205, 24, 24}, {206, 207, 60, 60}, {348, 348, 18, 18}, {388, 388, 24, 24}, {389, 389, 60, 60},
        {401, 405, 16, 16}, {419, 426, 24, 24}, {448, 450, 60, 60},
    };
    for (const auto& range : pictures) {
        for (int id = range.first; id <= range.last; ++id) {
            EXPECT_EQ(PngSize(resources + "Pictures/" + std::to_string(id) + ".png"),
                      std::make_pair(range.width, range.height))
                << "picture " << id;
        }
    }
    for (int id = 128; id <= 146; ++id) {
        EXPECT_EQ(PngSize(resources + "Cursors/" + std::to_string(id) + ".png"), std::make_pair(32u, 32u))
            << "cursor " << id;
    }
}

TEST(PlaceholderPictures, TheDrawerDrawsThemFromThePictureFolder) {
    // This test has no fixture, so it resets the host itself, here and at the end. Otherwise the
    // version and picture folder set below would carry over into other tests.
    standin::ResetHost();
    standin::SetHostVersion(15, 0);
    standin::SetPictureFolder(std::string(PLEXANT_SOURCE_DIR) + "/resources/Pictures");
    const void* suite = nullptr;
    ASSERT_EQ(standin::GetBasicSuite()->AcquireSuite("ADM Image Suite", 1, &suite), hostsdk::kNoError);
    const auto* images = static_cast<const hostsdk::ADMImageSuite*>(suite);
    ASSERT_EQ(standin::GetBasicSuite()->AcquireSuite("ADM Drawer Suite", 7, &suite), hostsdk::kNoError);
    const auto* drawer = static_cast<const hostsdk::ADMDrawerSuite*>(suite);
    hostsdk::ImageRef image = images->ImageCreate(24, 24);
    hostsdk::DrawerRef d = images->ImageBeginDrawer(image);
    // Drawn at the origin, so a pixel of the image has the same coordinates as in the picture
    // file.
    const hostsdk::DialogPoint at{0, 0};
    drawer->DrawerDrawPictureAt(d, standin::GetPluginRef(), 421, &at);  // the play button's triangle
    images->ImageEndDrawer(image);
    EXPECT_EQ(standin::ImagePicture(image).At(10, 12), 0xFF000000u);
    EXPECT_EQ(standin::ImagePicture(image).At(2, 2), 0xFFFFFFFFu) << "transparent where the picture is";
    images->ImageDestroy(image);
    standin::ResetHost();
}

// A picture file is drawn as it is now: replaced (here by one of another
// size), it is read again; removed, nothing is drawn.
TEST(PlaceholderPictures, AReplacedPictureFileIsDrawnAsItIsNow) {
    standin::ResetHost();
    standin::SetHostVersion(15, 0);
    plexant::testing::TempFolder folder("plexant-pictures");
    standin::SetPictureFolder(folder.path());
    const void* suite = nullptr;
    ASSERT_EQ(standin::GetBasicSuite()->AcquireSuite("ADM Image Suite", 1, &suite), hostsdk::kNoError);
    const auto* images = static_cast<const hostsdk::ADMImageSuite*>(suite);
    ASSERT_EQ(standin::GetBasicSuite()->AcquireSuite("ADM Drawer Suite", 7, &suite), hostsdk::kNoError);
    const auto* drawer = static_cast<const hostsdk::ADMDrawerSuite*>(suite);
    // Each call draws picture 7 into a new 8 x 8 image, so no pixel of an earlier drawing can
    // remain. The result is held as a value before the image is destroyed.
    const auto drawn = [&] {
        hostsdk::ImageRef image = images->ImageCreate(8, 8);
        hostsdk::DrawerRef d = images->ImageBeginDrawer(image);
        const hostsdk::DialogPoint at{0, 0};
        drawer->DrawerDrawPictureAt(d, standin::GetPluginRef(), 7, &at);
        images->ImageEndDrawer(image);
        standin::Picture picture = standin::ImagePicture(image);
        images->ImageDestroy(image);
        return picture;
    };
    // A failed ASSERT_TRUE leaves only this lambda; the test itself goes on.
    const auto save = [&](int32_t size, uint32_t colour) {
        standin::Picture picture{size, size, std::vector<uint32_t>(static_cast<size_t>(size) * size, colour)};
        ASSERT_TRUE(picture.SavePng(folder.File("7.png")));
    };
    save(4, 0xFFFF0000u);
    EXPECT_EQ(drawn().At(3, 3), 0xFFFF0000u);
    // The 4 x 4 picture covers 0 to 3 in both directions, so (4, 4) shows the white ground of a
    // new image.
    EXPECT_EQ(drawn().At(4, 4), 0xFFFFFFFFu);
    save(6, 0xFF0000FFu);
    // (5, 5) lies outside the old 4 x 4 picture. Blue there shows that both the size and the
    // pixels come from the new file.
    EXPECT_EQ(drawn().At(5, 5), 0xFF0000FFu);
    std::filesystem::remove(folder.File("7.png"));
    // With the file gone the ground stays white, although (1, 1) was covered by both earlier
    // pictures. A picture kept from an earlier drawing would show here.
    EXPECT_EQ(drawn().At(1, 1), 0xFFFFFFFFu);
    standin::ResetHost();
}

}  // namespace
