// The host's Draw Art and Transform Art suites: art drawn into an off-screen
// port through the record's matrix (which maps (x, -y)), fills, even-odd
// holes, hairlines, opacity, clip groups, hidden layers and hidden art,
// strokes in their joins, caps, miter limit and dashes as librsvg draws them,
// the port's pixel layout, its clip rectangle and the drawing protocol; art
// moved through a matrix with and without its line widths.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/document/document.h"
#include "host/document/room.h"
#include "host/files/room.h"
#include "host/runtime/room.h"
#include "standin/host/files/svg_oracle.h"
#include "standin/host/host_fixture.h"

namespace {

using namespace standin;

ArtId Rectangle(Document& doc, LayerId layer, ArtId parent, double l, double b, double r, double t) {
    const ArtId id = doc.NewArt(ArtType::Path, layer, parent);
    Art* art = doc.GetArt(id);
    std::vector<Segment>& segments = art->segments.edit();
    for (const Point p : {Point{l, b}, Point{r, b}, Point{r, t}, Point{l, t}}) segments.push_back({p, p, p, 1});
    art->closed = true;
    return id;
}

class DrawArtTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        draw = Acquire<hostsdk::AIDrawArtSuite>();
        transform = Acquire<hostsdk::AITransformArtSuite>();
        ASSERT_TRUE(draw && transform);
        Document& doc = CurrentDocument();
        layer = doc.InsertLayer(0, "Working");
        doc.GetLayer(layer)->visible = false;  // the plug-in's working layers are hidden
        group = doc.NewArt(ArtType::Group, layer, 0);
        // A red square (0,0)-(10,10).
        doc.GetArt(Rectangle(doc, layer, group, 0, 0, 10, 10))->style.edit().fillColor = Color::Rgb(1, 0, 0);
        // A blue ring: (20,20)-(40,40) with the hole (25,25)-(35,35).
        const ArtId ring = doc.NewArt(ArtType::CompoundPath, layer, group);
        Rectangle(doc, layer, ring, 20, 20, 40, 40);
        Rectangle(doc, layer, ring, 25, 25, 35, 35);
        doc.GetArt(ring)->style.edit().fillColor = Color::Rgb(0, 0, 1);
        // A black hairline along y = 45.25 (pixel row 9), far thinner than a pixel.
        const ArtId line = doc.NewArt(ArtType::Path, layer, group);
        Art* l = doc.GetArt(line);
        l->segments = {{{0, 45.25}, {0, 45.25}, {0, 45.25}, 1}, {{45, 45.25}, {45, 45.25}, {45, 45.25}, 1}};
        l->style.edit().fill = false;
        l->style.edit().stroke = true;
        l->style.edit().strokeWidth = 0.05;
        // A half-transparent green square (60,20)-(70,30).
        Art* glass = doc.GetArt(Rectangle(doc, layer, group, 60, 20, 70, 30));
        glass->style.edit().fillColor = Color::Rgb(0, 1, 0);
        glass->opacity = 0.5;
        // A yellow square (75,0)-(95,20) clipped to (80,5)-(90,15).
        const ArtId clip = doc.NewArt(ArtType::Group, layer, group);
        doc.GetArt(clip)->clipGroup = true;
        doc.GetArt(Rectangle(doc, layer, clip, 75, 0, 95, 20))->style.edit().fillColor = Color::Rgb(1, 1, 0);
        doc.GetArt(Rectangle(doc, layer, clip, 80, 5, 90, 15))->style.edit().clip = true;
        // Hidden art is not drawn: a white square over the red one.
        Art* hidden = doc.GetArt(Rectangle(doc, layer, group, 0, 0, 10, 10));
        hidden->style.edit().fillColor = Color::Rgb(1, 1, 1);
        hidden->attributes |= kArtHidden;
        doc.ReverseChildren();  // built lowest first
    }
    void TearDown() override {
        EXPECT_EQ(LiveDrawPortCount(), 0) << "every port disposed";
        HostTest::TearDown();
    }

    // Draws the group at 2 pixels a point, the document's y = 0 at pixel row 100.
    hostsdk::DrawArtData Data(hostsdk::DrawPortHandle port) {
        hostsdk::DrawArtData data{};
        data.version = hostsdk::kDrawArtVersion;
        data.port = port;
        data.portRect = {0, 0, 200, 120};
        data.matrix = {2, 0, 0, 2, 0, 100};
        data.art = reinterpret_cast<hostsdk::ArtHandle>(static_cast<uintptr_t>(group));
        data.threshold = 10.0f;
        data.selectionColor = {0x4F00, 0x8000, 0xFF00};
        return data;
    }
    std::array<uint8_t, 4> Pixel(hostsdk::DrawPortHandle port, int x, int y) {
        uint8_t* pixels = nullptr;
        int32_t rowBytes = 0, width = 0, height = 0;
        EXPECT_EQ(draw->GetImagePixelData(port, &pixels, &rowBytes, &width, &height), hostsdk::kNoError);
        EXPECT_EQ(rowBytes, width * 4);
        const uint8_t* p = pixels + y * rowBytes + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    const hostsdk::AIDrawArtSuite* draw = nullptr;
    const hostsdk::AITransformArtSuite* transform = nullptr;
    LayerId layer = 0;
    ArtId group = 0;
};

TEST_F(DrawArtTest, ArtLandsWhereTheMatrixMapsXAndMinusY) {
    hostsdk::DrawPortHandle port = nullptr;
    ASSERT_EQ(draw->CreateImagePort(200, 120, &port), hostsdk::kNoError);
    hostsdk::DrawArtData data = Data(port);
    ASSERT_EQ(draw->BeginDrawArt(&data), hostsdk::kNoError);
    ASSERT_EQ(draw->DrawArt(&data), hostsdk::kNoError);
    ASSERT_EQ(draw->EndDrawArt(&data), hostsdk::kNoError);

    using P = std::array<uint8_t, 4>;
    // Pixel values in the memory order: coverage, red, green, blue.
    const struct {
        int x, y;
        P pixel;
        const char* what;
    } cases[] = {
        {10, 90, {255, 255, 0, 0}, "red square, the hidden square over it left out"},
        {0, 99, {255, 255, 0, 0}, "its lower left corner"},
        {21, 90, {0, 0, 0, 0}, "beside it nothing: coverage 0"},
        {45, 25, {255, 0, 0, 255}, "the ring"},
        {60, 40, {0, 0, 0, 0}, "the ring's hole"},
        {30, 9, {255, 0, 0, 0}, "a hairline shows one pixel wide"},
        {30, 10, {0, 0, 0, 0}, "and no wider"},
        {130, 50, {128, 0, 255, 0}, "half coverage, the colour itself"},
        {155, 70, {0, 0, 0, 0}, "clipped away"},
        {170, 70, {255, 255, 255, 0}, "inside the clip"},
    };
    for (const auto& c : cases) EXPECT_EQ(Pixel(port, c.x, c.y), c.pixel) << c.what;
    EXPECT_EQ(draw->DisposeImagePort(port), hostsdk::kNoError);
}

// The pixel data are handed out in the port's own memory: drawn into again,
// the port draws over its pixels as cairo had them (half-covered ones
// included), as if they had never been read.
TEST_F(DrawArtTest, APortDrawnIntoAfterItsPixelsWereReadDrawsOverThemAsTheyWere) {
    std::vector<uint8_t> pictures[2];
    for (int read = 0; read < 2; ++read) {
        hostsdk::DrawPortHandle port = nullptr;
        ASSERT_EQ(draw->CreateImagePort(200, 120, &port), hostsdk::kNoError);
        hostsdk::DrawArtData data = Data(port);
        ASSERT_EQ(draw->BeginDrawArt(&data), hostsdk::kNoError);
        ASSERT_EQ(draw->DrawArt(&data), hostsdk::kNoError);
        if (read == 1) {
            EXPECT_EQ(Pixel(port, 130, 50), (std::array<uint8_t, 4>{128, 0, 255, 0}));
            EXPECT_EQ(Pixel(port, 10, 90), (std::array<uint8_t, 4>{255, 255, 0, 0}));
        }
        // Drawn again a little to the right: the glass square over itself and over the ring.
        data.matrix.tx = 7;
        ASSERT_EQ(draw->DrawArt(&data), hostsdk::kNoError);
        ASSERT_EQ(draw->EndDrawArt(&data), hostsdk::kNoError);
        uint8_t* pixels = nullptr;
        int32_t rowBytes = 0, width = 0, height = 0;
        ASSERT_EQ(draw->GetImagePixelData(port, &pixels, &rowBytes, &width, &height), hostsdk::kNoError);
        for (int32_t y = 0; y < height; ++y)
            pictures[read].insert(pictures[read].end(), pixels + y * rowBytes, pixels + y * rowBytes + width * 4);
        const uint8_t twice = Pixel(port, 130, 50)[0];
        EXPECT_TRUE(twice > 128 && twice < 255) << "two half coverages: " << int{twice};
        EXPECT_EQ(draw->DisposeImagePort(port), hostsdk::kNoError);
    }
    EXPECT_TRUE(pictures[0] == pictures[1]);
}

// One stroked path drawn in each style beside librsvg's drawing of the same
// file, without smoothing on either side (crispEdges), as the host draws: its
// corners need a miter limit of 4 (SVG's default) to bevel the sharper one
// and keep the other mitred (cairo's own limit is 10); the dashes start 3 pt
// into their pattern, and a round cap ends each dash.
using StrokeStyleTest = svg_oracle::OracleTest;

TEST_F(StrokeStyleTest, JoinsCapsMiterLimitAndDashesDrawAsLibrsvgDrawsThem) {
    const std::string styles[] = {
        R"(stroke-linejoin="miter" stroke-linecap="butt")",
        R"(stroke-linejoin="miter" stroke-linecap="round")",
        R"(stroke-linejoin="round" stroke-linecap="butt")",
        R"(stroke-linejoin="round" stroke-linecap="round")",
        R"(stroke-linejoin="bevel" stroke-linecap="butt")",
        R"(stroke-linejoin="bevel" stroke-linecap="round")",
        R"(stroke-linejoin="miter" stroke-linecap="square")",
        R"(stroke-miterlimit="10")",
        R"(stroke-dasharray="12 6" stroke-dashoffset="3" stroke-linecap="round")",
    };
    std::vector<svg_oracle::Picture> drawn;
    for (const std::string& style : styles) {
        const std::string file =
            OpenQuietly("stroke",
                        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100pt" height="100pt" viewBox="0 0 100 100">)"
                        R"(<path d="M10,70 L30,20 L50,70 L56,20" fill="none" stroke="#000" stroke-width="12" )" +
                            style + R"( shape-rendering="crispEdges"/></svg>)");
        const svg_oracle::Picture theirs = svg_oracle::RsvgPicture(file, 200, 200);
        const svg_oracle::Picture ours = svg_oracle::HostPicture(draw, 200, 200);
        EXPECT_LT(svg_oracle::DifferentShare(theirs, ours), 0.0005) << style << "\nlibrsvg:\n"
                                                                    << svg_oracle::Sketch(theirs, 4) << "the host:\n"
                                                                    << svg_oracle::Sketch(ours, 4);
        drawn.push_back(theirs);
    }
    // Each style draws a picture of its own, so that a style left out shows.
    for (size_t i = 0; i < drawn.size(); ++i) {
        for (size_t k = i + 1; k < drawn.size(); ++k)
            EXPECT_GT(svg_oracle::DifferentShare(drawn[i], drawn[k]), 0.002) << styles[i] << " and " << styles[k];
    }
}

TEST_F(DrawArtTest, ThePortRectangleClipsAndTheProtocolIsChecked) {
    hostsdk::DrawPortHandle port = nullptr;
    ASSERT_EQ(draw->CreateImagePort(200, 120, &port), hostsdk::kNoError);
    hostsdk::DrawArtData data = Data(port);
    EXPECT_EQ(draw->DrawArt(&data), hostsdk::kBadParameterError) << "no drawing begun";
    data.version = 10;
    EXPECT_EQ(draw->BeginDrawArt(&data), hostsdk::kBadParameterError);
    data.version = hostsdk::kDrawArtVersion;
    data.portRect = {0, 0, 10, 120};
    ASSERT_EQ(draw->BeginDrawArt(&data), hostsdk::kNoError);
    ASSERT_EQ(draw->DrawArt(&data), hostsdk::kNoError);
    // A user stop answers "STOP".
    FailCall("AI Draw Art Suite.DrawArt", hostsdk::kCanceledError);
    EXPECT_EQ(draw->DrawArt(&data), hostsdk::kCanceledError);
    ASSERT_EQ(draw->EndDrawArt(&data), hostsdk::kNoError);
    EXPECT_EQ(draw->EndDrawArt(&data), hostsdk::kBadParameterError) << "ended twice";
    EXPECT_EQ(Pixel(port, 5, 90)[0], 255);
    EXPECT_EQ(Pixel(port, 15, 90)[0], 0) << "outside the port rectangle";

    hostsdk::DrawPortHandle none = nullptr;
    EXPECT_EQ(draw->CreateImagePort(0, 10, &none), hostsdk::kBadParameterError);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(draw->DisposeImagePort(port), hostsdk::kNoError);
    EXPECT_EQ(draw->DisposeImagePort(port), hostsdk::kBadParameterError) << "a disposed port is answered, not followed";
}

TEST_F(DrawArtTest, TransformArtMovesAnchorsAndHandlesAndScalesLinesOnRequest) {
    Document& doc = CurrentDocument();
    const ArtId path = doc.NewArt(ArtType::Path, layer, 0);
    Art* p = doc.GetArt(path);
    p->segments = {{{1, 2}, {0, 2}, {2, 2}, 0}, {{3, 4}, {3, 3}, {3, 5}, 0}};
    p->style.edit().strokeWidth = 2;
    const ArtId text = doc.NewArt(ArtType::Text, layer, group);
    doc.GetArt(text)->leaf.edit().opaque = "<text>hi</text>";
    const hostsdk::RealMatrix m{2, 0, 0, 3, 10, 20};  // (x, y) -> (2x + 10, 3y + 20)
    const auto handle = [](ArtId id) { return reinterpret_cast<hostsdk::ArtHandle>(static_cast<uintptr_t>(id)); };

    ASSERT_EQ(transform->TransformArt(handle(path), &m, 1.0f, hostsdk::kTransformObjects), hostsdk::kNoError);
    const Segment moved = doc.GetArt(path)->segments[1];
    EXPECT_EQ(moved.p, (Point{16, 32}));
    EXPECT_EQ(moved.in, (Point{16, 29}));
    EXPECT_EQ(moved.out, (Point{16, 35}));
    EXPECT_EQ(doc.GetArt(path)->style->strokeWidth, 2) << "lines keep their width without the flag";
    ASSERT_EQ(transform->TransformArt(handle(path), &m, 0.5f,
                                      hostsdk::kTransformObjects | hostsdk::kTransformScaleLines),
              hostsdk::kNoError);
    EXPECT_EQ(doc.GetArt(path)->style->strokeWidth, 1);

    // A group moves everything inside it, compound members too; text has no points to move.
    ASSERT_EQ(transform->TransformArt(handle(group), &m, 1.0f, hostsdk::kTransformObjects), hostsdk::kNoError);
    EXPECT_EQ(doc.ArtBounds(group).left, 10);
    EXPECT_EQ(doc.GetArt(text)->leaf.get().opaque, "<text>hi</text>");
    EXPECT_EQ(transform->TransformArt(handle(path), nullptr, 1.0f, hostsdk::kTransformObjects),
              hostsdk::kBadParameterError);
    doc.DisposeArt(path);
    EXPECT_EQ(transform->TransformArt(handle(path), &m, 1.0f, hostsdk::kTransformObjects), hostsdk::kBadParameterError);
}

}  // namespace
