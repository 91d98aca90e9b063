// Full path styles through the suite and SVG, colours (custom colours, the
// spot flag, swatches, the colour model, conversions with their gamut),
// blending isolation, the clipping-path attribute, art order, shapes, and
// the art kinds with bounds of their own: images, text and the kinds the
// host does not describe; a text's outline in its spans' paints.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "host/document/art_handles.h"
#include "host/document/document.h"
#include "host/files/room.h"
#include "standin/host/host_fixture.h"

namespace {

using namespace hostsdk;
using standin::Art;
using standin::ArtId;
using standin::ArtType;
using standin::CurrentDocument;
using standin::Document;
using standin::detail::ToHandle;

// The page is 200 pt square and the viewBox has the same size, so one SVG unit is one point. SVG's
// y runs down while the document's v runs up, so y = 20 reads back as v = 180. The root element is
// left open here; Load appends the body and closes it. The plexant prefix has to be declared on it
// because the bodies use plexant attributes.
constexpr const char* kHead = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:plexant=\"urn:plexant:document\" "
                              "width=\"200pt\" height=\"200pt\" viewBox=\"0 0 200 200\">";

// Each test works on the one current document and looks at it from two sides: directly, through
// Art and PathStyle, and through the host's suites, which take handles. ToHandle and ToId lead
// from one side to the other.
class StylesTest : public HostTest {
protected:
    // The SVG is read into a local document and moved into place only once it has parsed, so a
    // failed read leaves the current document as it was. An ASSERT ends only the function it
    // stands in, so a failed Load records the failure and the calling test still runs on.
    void Load(const std::string& body) {
        Document doc;
        std::string error;
        ASSERT_TRUE(standin::ReadSvg(kHead + body + "</svg>", &doc, &error)) << error;
        CurrentDocument() = std::move(doc);
    }
    // The top-level art of the first layer, top first.
    static std::vector<ArtId> Art0() {
        // Layer 0 is the topmost layer, which is the last one in the SVG. The list is built anew
        // at each call, so a test that adds art calls this again to see it.
        const Document& doc = CurrentDocument();
        return doc.Children(doc.GetLayer(doc.NthLayer(0))->root);
    }
    // The pointer is dereferenced unchecked, so the id must name art that exists in the current
    // document.
    static const Art& Get(ArtId id) { return *CurrentDocument().GetArt(id); }
    static std::vector<ArtId> Children(ArtId id) { return CurrentDocument().Children(id); }
    // Written, checked by xmllint, read back: the same document.
    static void ExpectRoundTrip() {
        // One file per test: ctest runs the tests of this binary side by side.
        const std::string file = ::testing::TempDir() + "round_trip_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".svg";
        std::string error;
        // The document goes out to a file and comes back into a second document, so the comparison
        // below sees only what the file really carried. Each ASSERT guards the next step, as there
        // is nothing to compare if the writing or the reading failed.
        ASSERT_TRUE(standin::WriteSvgFile(CurrentDocument(), file, &error)) << error;
        // This needs xmllint on the path. With --noout it prints no document, and its exit status
        // is 0 only if the file is well-formed XML. The quotes keep a temporary directory with
        // blanks in its name in one argument.
        EXPECT_EQ(std::system(("xmllint --noout '" + file + "'").c_str()), 0);
        Document back;
        ASSERT_TRUE(standin::ReadSvgFile(file, &back, &error)) << error;
        std::string difference;
        EXPECT_TRUE(standin::SameDocument(CurrentDocument(), back, &difference)) << difference;
        EXPECT_EQ(back.colorModel, CurrentDocument().colorModel);
        // The sizes must agree before the loop, which indexes both lists by the same i.
        ASSERT_EQ(back.swatches.size(), CurrentDocument().swatches.size());
        for (size_t i = 0; i < back.swatches.size(); ++i) {
            EXPECT_EQ(back.swatches[i].name, CurrentDocument().swatches[i].name);
            EXPECT_EQ(back.swatches[i].color, CurrentDocument().swatches[i].color);
        }
        ASSERT_EQ(back.spots.size(), CurrentDocument().spots.size());
        for (size_t i = 0; i < back.spots.size(); ++i) EXPECT_EQ(back.spots[i].spot, CurrentDocument().spots[i].spot);
    }
};

// The style is followed all the way round: from SVG into the document, out to a file and back,
// into the suite's PathStyle, changed there, set again and written once more. The last part checks
// that a refused style leaves the art untouched.
TEST_F(StylesTest, StrokeShapeFillRuleAndOwnFlagsGoThroughSvgAndTheSuite) {
    Load(R"(<g plexant:layer="1" plexant:title="L">
              <path d="M0,0 L50,0 L50,50 Z" fill="red" fill-rule="evenodd" stroke="blue" stroke-width="2"
                    stroke-linecap="round" stroke-linejoin="bevel" stroke-miterlimit="7" stroke-dasharray="4 2 1"
                    stroke-dashoffset="3" plexant:fill-overprint="1" plexant:lock-clip="1" plexant:resolution="72"/>
              <path d="M0,0 L10,10" fill="none" stroke="black" plexant:miterlimit="0.5"/>
            </g>)");
    // Later SVG elements lie in front and the list is top first, so art[1] is the first path with
    // the full style and art[0] is the short stroked line.
    const auto art = Art0();
    const standin::PathStyle& s = Get(art[1]).style;
    EXPECT_TRUE(s.evenOdd);
    EXPECT_EQ(s.cap, standin::LineCap::Round);
    EXPECT_EQ(s.join, standin::LineJoin::Bevel);
    EXPECT_EQ(s.miterLimit, 7);
    // Dashes and gaps alternate, so a pattern of odd length swaps their roles on its second pass.
    // Writing 4 2 1 out twice gives six entries with the same drawing, which is why the suite
    // reports a length of 6 below and still has 1 at index 2.
    EXPECT_EQ(s.dash.get(), (std::vector<double>{4, 2, 1, 4, 2, 1})) << "an odd list is doubled, as SVG draws it";
    EXPECT_EQ(s.dashOffset, 3);
    EXPECT_TRUE(s.fillOverprint);
    EXPECT_FALSE(s.strokeOverprint);
    EXPECT_TRUE(s.lockClip);
    EXPECT_EQ(s.resolution, 72);
    // SVG treats a miter limit below 1 as an error, so 0.5 travels in the plexant attribute
    // instead of stroke-miterlimit. The round trip below has to keep it.
    EXPECT_EQ(Get(art[0]).style->miterLimit, 0.5) << "a limit SVG cannot say";
    ExpectRoundTrip();

    const auto* styles = Acquire<AIPathStyleSuite>();
    PathStyle h{};
    ASSERT_EQ(styles->GetPathStyle(ToHandle(art[1]), &h), kNoError);
    EXPECT_EQ(h.stroke.cap, kRoundCap);
    EXPECT_EQ(h.stroke.join, kBevelJoin);
    EXPECT_EQ(h.stroke.dash.length, 6);
    EXPECT_EQ(h.stroke.dash.array[2], 1);
    EXPECT_TRUE(h.evenOdd);
    EXPECT_EQ(h.resolution, 72);
    h.stroke.cap = kSquareCap;
    // A length of zero alone makes the stroke solid. The old entries still stand in the array, and
    // the check below shows that none of them reaches the document.
    h.stroke.dash.length = 0;
    h.stroke.overprint = true;
    h.evenOdd = false;
    ASSERT_EQ(styles->SetPathStyle(ToHandle(art[1]), &h), kNoError);
    EXPECT_EQ(Get(art[1]).style->cap, standin::LineCap::Square);
    EXPECT_TRUE(Get(art[1]).style->dash.get().empty());
    EXPECT_TRUE(Get(art[1]).style->strokeOverprint);
    ExpectRoundTrip();

    // This is a copy, not a reference into the art, so it still holds the accepted style after the
    // refused calls below.
    const standin::PathStyle kept = Get(art[1]).style;
    // Each row spoils one field with a value just or clearly outside its range, such as one dash
    // more than kMaxDashEntries, or a NaN that no ordinary greater-or-less comparison would catch.
    // The lambdas capture nothing, so they convert to plain function pointers.
    const struct {
        const char* name;
        void (*spoil)(PathStyle*);
    } bad[] = {
        {"cap", [](PathStyle* p) { p->stroke.cap = 3; }},
        {"join", [](PathStyle* p) { p->stroke.join = -1; }},
        {"dash count", [](PathStyle* p) { p->stroke.dash.length = kMaxDashEntries + 1; }},
        {"negative dash", [](PathStyle* p) { p->stroke.dash = DashStyle{2, 0, {3, -1}}; }},
        {"miter limit", [](PathStyle* p) { p->stroke.miterLimit = NAN; }},
        {"resolution", [](PathStyle* p) { p->resolution = -1; }},
    };
    // Every round starts from a fresh copy of h, which SetPathStyle has already accepted, so the
    // spoilt field is the only possible reason for the refusal. The second check makes sure that
    // the call did not store part of the style before it refused.
    for (const auto& b : bad) {
        PathStyle spoilt = h;
        b.spoil(&spoilt);
        EXPECT_EQ(styles->SetPathStyle(ToHandle(art[1]), &spoilt), kBadParameterError) << b.name;
        EXPECT_EQ(Get(art[1]).style, kept) << b.name;
    }
}

// A bad value does not make the file unreadable: an inherited property keeps what the group gave,
// and the others fall back to their defaults. An unknown colour model, however, fails the whole
// read.
TEST_F(StylesTest, StrokeValuesSvgCallsInErrorAreIgnoredAsViewersDo) {
    Load(R"(<g plexant:layer="1" plexant:title="L">
              <g stroke-linejoin="round" fill-rule="evenodd">
                <path d="M0,0 L9,9" stroke-linejoin="inherit" fill-rule="sideways" stroke-dasharray="3 -1"
                      stroke-miterlimit="0.5"/>
                <path d="M0,0 L9,9" stroke-linejoin="miter-clip"/>
              </g>
            </g>)");
    // The group is the only top-level art. Its children are top first as well, so index 1 is the
    // path written first.
    const ArtId group = Art0()[0];
    const standin::PathStyle& odd = Get(Children(group)[1]).style;
    EXPECT_EQ(odd.join, standin::LineJoin::Round) << "inherit keeps the group's";
    EXPECT_TRUE(odd.evenOdd) << "an unknown rule keeps the group's";
    EXPECT_TRUE(odd.dash.get().empty()) << "a negative dash draws solid";
    // The SVG default is 4, so 0.5 in the plain attribute is dropped and 4 stands. The same number
    // in plexant:miterlimit is kept, as the test above shows.
    EXPECT_EQ(odd.miterLimit, 4) << "a limit below 1 is in error";
    // The group says round, so a result of Miter shows that miter-clip is understood as a kind of
    // miter and not skipped as an unknown word.
    EXPECT_EQ(Get(Children(group)[0]).style->join, standin::LineJoin::Miter);
    // The faulty SVG is read into a document of its own, so the current one plays no part in it.
    // The message must name the refused value, here hsv.
    Document doc;
    std::string error;
    EXPECT_FALSE(standin::ReadSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:plexant="urn:plexant:document"
                                        plexant:color-model="hsv"/>)", &doc, &error));
    EXPECT_NE(error.find("hsv"), std::string::npos);
}

TEST_F(StylesTest, CustomColoursAreFoundByNameRedefinedEverywhereAndKeepTheirSpotFlag) {
    Load(R"(<g plexant:layer="1" plexant:title="L"><rect width="10" height="10"/></g>)");
    const auto* colours = Acquire<AICustomColorSuite>();
    // The two definitions differ in colour space and in the last field, the spot flag: black ink
    // only with the flag set, and pure red without it.
    const CustomColor k100{kCustomProcessDefinition, {0, 0, 0, 1}, {}, true};
    const CustomColor global{kCustomRGBDefinition, {}, {1, 0, 0}, false};
    CustomColorHandle mark = nullptr, red = nullptr, found = nullptr;
    ASSERT_EQ(colours->NewCustomColor(&k100, "Orvento Register Mark", &mark), kNoError);
    ASSERT_EQ(colours->NewCustomColor(&global, "Red", &red), kNoError);
    ASSERT_EQ(colours->FindCustomColor("Orvento Register Mark", &found), kNoError);
    EXPECT_EQ(found, mark);
    // A name that is not found is no error. The call answers kNoError and sets the handle to null,
    // overwriting the one left from the search before.
    ASSERT_EQ(colours->FindCustomColor("orvento register mark", &found), kNoError);
    EXPECT_EQ(found, nullptr) << "names are exact";
    CustomColor got{};
    ASSERT_EQ(colours->GetCustomColor(red, &got), kNoError);
    EXPECT_FALSE(got.spot);

    // Art painted with the colour shows its new definition.
    PathStyle style{};
    const auto* styles = Acquire<AIPathStyleSuite>();
    ASSERT_EQ(styles->GetPathStyle(ToHandle(Art0()[0]), &style), kNoError);
    // The fill refers to the custom colour by its handle, and this link is what lets the art
    // follow a later redefinition. With the 0 beside the handle the art shows the definition at
    // full strength, as the checks below find 1 for cyan.
    style.fill.color = Color{kCustomColor, {}, {}, {}, {mark, 0}, nullptr, nullptr};
    ASSERT_EQ(styles->SetPathStyle(ToHandle(Art0()[0]), &style), kNoError);
    const CustomColor cyan{kCustomProcessDefinition, {1, 0, 0, 0}, {}, true};
    ASSERT_EQ(colours->SetCustomColor(mark, &cyan), kNoError);
    // Only the custom colour was set, not the art. The fill has moved from {0, 0, 0, 1} to {1, 0,
    // 0, 0}, so the first value is now 1 and the last one 0.
    EXPECT_EQ(Get(Art0()[0]).style->fillColor.values[0], 1);
    EXPECT_EQ(Get(Art0()[0]).style->fillColor.values[3], 0);
    const CustomColor nonsense{7, {}, {}, true};
    // There is no definition of kind 7, so the call is refused.
    EXPECT_EQ(colours->SetCustomColor(mark, &nonsense), kBadParameterError);
    ExpectRoundTrip();
}

TEST_F(StylesTest, SwatchesAreNamedColoursInListOrderKeptInTheFileAndUndone) {
    Load(R"(<g plexant:layer="1" plexant:title="L"/>)");
    // This opens the step that UndoLastMessage takes back at the end. All edits below belong to
    // it, so it must come before the first of them.
    standin::BeginTransaction();
    const auto* swatches = Acquire<AISwatchListSuite>();
    SwatchListHandle list = nullptr;
    ASSERT_EQ(swatches->GetSwatchList(nullptr, &list), kNoError);
    SwatchHandle a = nullptr, b = nullptr, found = nullptr;
    // Both swatches go in at index 0, so the second pushes the first down: b ends at 0 and a at 1.
    // The handles follow their swatches and not the positions, which is why a can still be
    // coloured and named afterwards.
    ASSERT_EQ(swatches->InsertNthSwatch(list, 0, &a), kNoError);
    ASSERT_EQ(swatches->InsertNthSwatch(list, 0, &b), kNoError);
    const Color grey{kGrayColor, {0.5f}, {}, {}, {}, nullptr, nullptr};
    ASSERT_EQ(swatches->SetSwatchColor(a, &grey), kNoError);
    ASSERT_EQ(swatches->SetSwatchName(a, "Half"), kNoError);
    ASSERT_EQ(swatches->SetSwatchName(b, "First"), kNoError);
    int32_t count = 0;
    ASSERT_EQ(swatches->CountSwatches(list, &count), kNoError);
    EXPECT_EQ(count, 2);
    SwatchHandle nth = nullptr;
    ASSERT_EQ(swatches->GetNthSwatch(list, 0, &nth), kNoError);
    EXPECT_EQ(nth, b) << "inserted before the first";
    ASSERT_EQ(swatches->GetSwatchByName(list, "Half", &found), kNoError);
    EXPECT_EQ(found, a);
    ASSERT_EQ(swatches->GetSwatchByName(list, "None such", &found), kNoError);
    EXPECT_EQ(found, nullptr);
    Color back{};
    ASSERT_EQ(swatches->GetSwatchColor(a, &back), kNoError);
    EXPECT_EQ(back.kind, kGrayColor);
    EXPECT_EQ(back.gray.gray, 0.5f);
    // The list holds two swatches, and index 5 is refused instead of being moved to the end.
    EXPECT_EQ(swatches->InsertNthSwatch(list, 5, &nth), kBadParameterError);
    ExpectRoundTrip();

    ASSERT_EQ(swatches->RemoveSwatch(list, b), kNoError);
    EXPECT_EQ(swatches->SetSwatchName(b, "Gone"), kBadParameterError) << "a removed swatch's handle";
    // The undo goes back to BeginTransaction and not just past the last call. It takes back the
    // removal and both insertions together, so the list is empty and b does not come back.
    ASSERT_TRUE(standin::UndoLastMessage());
    EXPECT_TRUE(CurrentDocument().swatches.empty());
}

TEST_F(StylesTest, ColourModelIsKeptAndConversionsAnswerTheirGamut) {
    Load(R"(<g plexant:layer="1" plexant:title="L"/>)");
    const auto* document = Acquire<AIDocumentSuite>();
    // Starting from -1, which is neither of the models used here, shows that the call really wrote
    // its answer.
    int16_t model = -1;
    ASSERT_EQ(document->GetDocumentColorModel(&model), kNoError);
    EXPECT_EQ(model, kDocumentRGBModel);
    ASSERT_EQ(document->SetDocumentColorModel(kDocumentCMYKModel), kNoError);
    EXPECT_EQ(document->SetDocumentColorModel(3), kBadParameterError);
    ExpectRoundTrip();

    const auto* convert = Acquire<AIColorConversionSuite>();
    // Black takes as much as it can, K = 1 - max(R, G, B), and the other inks are what remains,
    // divided by 1 - K. Dark red gives {0, 1, 1, 0.9}, or 290 %, which is scaled by 2.8 / 2.9 to
    // {0, 0.9655, 0.9655, 0.8690}, a sum of 280 %, and reported as out of gamut. Pure black has 1
    // - K = 0 and must come out as K alone. A grey sample counts light, so 0.25 becomes K = 0.75.
    const struct {
        const char* name;
        int16_t from, to;
        std::vector<float> in, out;
        bool inGamut;
    } cases[] = {
        {"orange to CMYK", kRGBSpace, kCMYKSpace, {1, 0.5f, 0}, {0, 0.5f, 1, 0}, true},
        {"dark red needs 290 % of ink", kRGBSpace, kCMYKSpace, {0.1f, 0, 0}, {0, 0.9655f, 0.9655f, 0.8690f}, false},
        {"black", kRGBSpace, kCMYKSpace, {0, 0, 0}, {0, 0, 0, 1}, true},
        {"CMYK to RGB", kCMYKSpace, kRGBSpace, {0, 1, 1, 0.5f}, {0.5f, 0, 0}, true},
        {"grey to CMYK", kGraySpace, kCMYKSpace, {0.25f}, {0, 0, 0, 0.75f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both outputs start with wrong values, 9 for the components and the opposite of the
        // expected flag, so a call that leaves one unwritten cannot pass.
        float out[4] = {9, 9, 9, 9};
        bool inGamut = !c.inGamut;
        ASSERT_EQ(convert->ConvertSampleColor(c.from, c.in.data(), c.to, out, &inGamut), kNoError);
        EXPECT_EQ(inGamut, c.inGamut);
        // Only the components of the target space are compared; for RGB the fourth element of the
        // array is not looked at.
        for (size_t i = 0; i < c.out.size(); ++i) EXPECT_NEAR(out[i], c.out[i], 1e-3) << i;
    }
    float out[4];
    bool inGamut = true;
    const float in[3] = {0, 0, 0};
    // The source space 9 does not exist, while the target and the pointers are good, so the source
    // alone causes the refusal.
    EXPECT_EQ(convert->ConvertSampleColor(9, in, kRGBSpace, out, &inGamut), kBadParameterError);
}

TEST_F(StylesTest, IsolationClippingAttributeAndArtOrder) {
    // In SVG later art lies in front, and the later layer on top.
    Load(R"(<g plexant:layer="1" plexant:title="L">
              <g><rect width="10" height="10" plexant:clip="1"/><rect width="20" height="20"/></g>
              <rect width="30" height="30"/>
            </g>
            <g plexant:layer="1" plexant:title="Top"><rect width="5" height="5"/></g>)");
    const Document& doc = CurrentDocument();
    // The layer written first in the SVG is the lower one, number 1. Its list begins with the
    // 30-unit rectangle, followed by the group.
    const std::vector<ArtId> lower = doc.Children(doc.GetLayer(doc.NthLayer(1))->root);  // top first
    const ArtId above = lower[0];
    const ArtId group = lower[1];
    // Within the group the 20-unit rectangle lies in front, and the clipping one, written first,
    // lies behind it.
    const ArtId front = doc.Children(group)[0];
    const ArtId clipping = doc.Children(group)[1];
    const ArtId topLayerArt = doc.FirstChild(doc.GetLayer(doc.NthLayer(0))->root);

    const auto* art = Acquire<AIArtSuite>();
    int32_t attr = 0;
    ASSERT_EQ(art->GetArtUserAttr(ToHandle(clipping), kArtIsClippingPath, &attr), kNoError);
    EXPECT_EQ(attr, kArtIsClippingPath);
    // The call answers kNoError but changes nothing, so only reading the attribute back shows that
    // it cannot be set this way.
    ASSERT_EQ(art->SetArtUserAttr(ToHandle(front), kArtIsClippingPath, kArtIsClippingPath), kNoError);
    ASSERT_EQ(art->GetArtUserAttr(ToHandle(front), kArtIsClippingPath, &attr), kNoError);
    EXPECT_EQ(attr, 0) << "read only";

    // The answer places the first art relative to the second in painting order: before means
    // painted earlier, hence behind. The group lies behind the 30-unit rectangle, so it is before
    // it, and the swapped pair gives after. Nesting is told apart from stacking by inside and
    // ancestor, art in different layers goes by the order of the layers, and art compared with
    // itself has no order.
    const struct {
        ArtId a, b;
        int16_t order;
    } orders[] = {{group, above, kArtOrderBefore},       {above, group, kArtOrderAfter},
                  {front, group, kArtOrderInside},       {group, clipping, kArtOrderAncestor},
                  {front, clipping, kArtOrderAfter},     {topLayerArt, front, kArtOrderAfter},
                  {above, topLayerArt, kArtOrderBefore}, {above, above, kArtOrderUnknown}};
    for (const auto& o : orders) {
        int16_t order = -1;
        ASSERT_EQ(art->GetArtOrder(ToHandle(o.a), ToHandle(o.b), &order), kNoError);
        EXPECT_EQ(order, o.order) << o.a << " against " << o.b;
    }

    const auto* blend = Acquire<AIBlendStyleSuite>();
    // It starts as true so that the expected false must come from the call. The round trip below
    // then writes the document with the group isolated.
    bool isolated = true;
    ASSERT_EQ(blend->GetIsolated(ToHandle(group), &isolated), kNoError);
    EXPECT_FALSE(isolated);
    ASSERT_EQ(blend->SetIsolated(ToHandle(group), true), kNoError);
    ExpectRoundTrip();
}

TEST_F(StylesTest, ShapesAreCornerPathsOnTopOfTheCurrentLayer) {
    Load(R"(<g plexant:layer="1" plexant:title="L"><rect width="5" height="5"/></g>)");
    const auto* shapes = Acquire<AIShapeConstructionSuite>();
    ArtHandle rect = nullptr, triangle = nullptr;
    // The arguments are the centre (10, 20), then the height 4 and the width 6. Half of each gives
    // 10 - 3 = 7 and 10 + 3 = 13 across, and 20 + 2 = 22 for the top edge, the corners checked
    // below.
    ASSERT_EQ(shapes->NewPointSizeRect(10, 20, 4, 6, false, false, &rect), kNoError);
    EXPECT_EQ(Art0().front(), standin::detail::ToId(rect));
    const Art& r = *standin::detail::FindArt(rect);
    ASSERT_EQ(r.segments.size(), 4u);
    EXPECT_TRUE(r.closed);
    EXPECT_EQ(r.segments[0].p, (standin::Point{7, 22})) << "top-left first";
    EXPECT_EQ(r.segments[1].p, (standin::Point{13, 22})) << "then clockwise";
    ASSERT_EQ(shapes->NewRegularPolygon(3, 0, 0, 4.903937f, true, &triangle), kNoError);
    const Art& t = *standin::detail::FindArt(triangle);
    ASSERT_EQ(t.segments.size(), 3u);
    // This sums the cross products of neighbouring corners, which is twice the signed area. As v
    // runs up, a positive sum means counter-clockwise. The index wraps with % 3, so the closing
    // side is counted too.
    double twice = 0;
    for (size_t i = 0; i < 3; ++i) {
        const standin::Point& a = t.segments[i].p;
        const standin::Point& b = t.segments[(i + 1) % 3].p;
        // The fourth argument is the distance from the centre to a corner, so every corner must
        // lie that far from the origin. The value passed through a float, hence the tolerance.
        EXPECT_NEAR(std::hypot(a.h, a.v), 4.903937, 1e-5);
        twice += a.h * b.v - b.h * a.v;
    }
    EXPECT_GT(twice, 0) << "reversed: counter-clockwise";
    // Two sides enclose no area; three is the smallest count that passes here.
    EXPECT_EQ(shapes->NewRegularPolygon(2, 0, 0, 1, false, &triangle), kBadParameterError);
}

TEST_F(StylesTest, ImagesTextAndUndescribedKindsHaveTheirOwnBoundsAndTypes) {
    Load(R"(<g plexant:layer="1" plexant:title="L">
              <image x="10" y="20" width="30" height="40" href="a.png"/>
              <text x="5" y="100" font-size="10" fill="red">Hi <tspan>ab</tspan></text>
              <g plexant:kind="unknown"/>
              <path d="M0,0 L5,5" plexant:kind="mystery-path"/>
            </g>)");
    // The order is that of the SVG reversed: the mystery path is 0, the unknown art 1, the text 2
    // and the image 3.
    const auto art = Art0();  // top first
    const Document& doc = CurrentDocument();
    ASSERT_EQ(art.size(), 4u);
    EXPECT_EQ(Get(art[0]).type, ArtType::MysteryPath);
    EXPECT_EQ(Get(art[1]).type, ArtType::Unknown);
    // The image spans y = 20 to 60 in SVG. Measured from the bottom of the 200 pt page, that gives
    // a top of 200 - 20 = 180 and a bottom of 200 - 60 = 140.
    const standin::Bounds image = doc.ArtBounds(art[3]);
    EXPECT_EQ(image.left, 10);
    EXPECT_EQ(image.right, 40);
    EXPECT_EQ(image.top, 180);
    EXPECT_EQ(image.bottom, 140);
    // The text's bounds are its glyphs' (DejaVu Sans, 10 pt): four, the blank has none,
    // from the H's stem beside x to the b's ascender.
    const standin::Bounds text = doc.ArtBounds(art[2]);
    EXPECT_EQ(Get(art[2]).leaf.get().glyphs.size(), 4u);
    EXPECT_GT(text.left, 5.5);
    EXPECT_LT(text.left, 7);
    EXPECT_NEAR(text.right, 30, 2);
    // The baseline y = 100 lies at v = 200 - 100 = 100, and no letter here reaches below it. The
    // ascender of the b adds about 0.76 of the 10 pt size, which gives 107.6 for the top.
    EXPECT_NEAR(text.bottom, 100, 0.3);
    EXPECT_NEAR(text.top, 107.6, 0.3);
    int16_t type = -1;
    const auto* suite = Acquire<AIArtSuite>();
    ASSERT_EQ(suite->GetArtType(ToHandle(art[0]), &type), kNoError);
    EXPECT_EQ(type, kMysteryPathArt);
    ASSERT_EQ(suite->GetArtType(ToHandle(art[1]), &type), kNoError);
    EXPECT_EQ(type, kUnknownArt);
    ExpectRoundTrip();

    ArtHandle outline = nullptr;
    ASSERT_EQ(Acquire<AITextFrameSuite>()->CreateOutline(ToHandle(art[2]), &outline), kNoError);
    // The outline is a group with one child per glyph in reading order, so the first child is the
    // H. That is why its left edge must match the left edge of the whole text below.
    const std::vector<ArtId> glyphs = Children(standin::detail::ToId(outline));
    ASSERT_EQ(glyphs.size(), 4u) << "one box per character that is not blank";
    EXPECT_TRUE(Get(glyphs[0]).closed);
    EXPECT_EQ(Get(glyphs[0]).style->fillColor.values[0], 1) << "painted as the text";
    EXPECT_NEAR(doc.ArtBounds(glyphs[0]).left, text.left, 1e-9);
}

// A text's outline paints each glyph as its span is painted: the colour a
// span or its class gives, its paint's opacity, a stroke of its own; the
// text's own opacity on the group. Glyphs of hidden spans are not outlined.
TEST_F(StylesTest, TextOutlinesPaintEachGlyphAsItsSpan) {
    // The lines break inside the tags and not between letters, so no blank gets into the text and
    // shifts it. The SVG marks no layer, yet the text is found in the first layer like any other
    // art.
    Load(R"(<style>.green { fill: #2ca02c }</style>
            <text x="10" y="100" font-family="DejaVu Sans" font-size="20" opacity="0.8">SA<tspan
              fill="#e30613">LE</tspan><tspan visibility="hidden">xx</tspan><tspan class="green"
              fill-opacity="0.5">N</tspan><tspan fill="none" stroke="#0000ff" stroke-width="2">O</tspan>W</text>)");
    const auto art = Art0();
    ASSERT_EQ(art.size(), 1u);
    ArtHandle outline = nullptr;
    ASSERT_EQ(Acquire<AITextFrameSuite>()->CreateOutline(ToHandle(art[0]), &outline), kNoError);
    float opacity = 0;
    // The text's 0.8 stays on the group and is not multiplied into the glyphs: the N below is
    // expected to have its own 0.5, not 0.4.
    ASSERT_EQ(Acquire<AIBlendStyleSuite>()->GetOpacity(outline, &opacity), kNoError);
    EXPECT_FLOAT_EQ(opacity, 0.8f);
    struct Expected {
        bool fill, stroke;
        float red, green, blue;  // of the fill, else the stroke
        float opacity;
        float strokeWidth;
    };
    // There are seven rows for nine letters, in reading order, because the two hidden ones give no
    // glyph. Colours are written as bytes over 255, so #2ca02c is 44, 160, 44. A row without a
    // stroke has 1 as its width, which is not compared.
    const Expected expected[] = {
        {true, false, 0, 0, 0, 1, 1},
        {true, false, 0, 0, 0, 1, 1},                                 // S A
        {true, false, 227 / 255.f, 6 / 255.f, 19 / 255.f, 1, 1},      // L
        {true, false, 227 / 255.f, 6 / 255.f, 19 / 255.f, 1, 1},      // E
        {true, false, 44 / 255.f, 160 / 255.f, 44 / 255.f, 0.5f, 1},  // N
        {false, true, 0, 0, 1, 1, 2},
        {true, false, 0, 0, 0, 1, 1},  // O W
    };
    const std::vector<ArtId> glyphs = Children(standin::detail::ToId(outline));
    // A count that differs would let the loop run past the table, so the test stops here.
    ASSERT_EQ(glyphs.size(), std::size(expected));
    for (size_t i = 0; i < glyphs.size(); ++i) {
        SCOPED_TRACE("glyph " + std::to_string(i));
        const Expected& e = expected[i];
        ArtHandle glyph = ToHandle(glyphs[i]);
        // The opacity is read from the glyph itself, before the handle may be moved on to one of
        // its members below.
        ASSERT_EQ(Acquire<AIBlendStyleSuite>()->GetOpacity(glyph, &opacity), kNoError);
        EXPECT_FLOAT_EQ(opacity, e.opacity);
        // A glyph of several contours is a compound path; its members carry the paint.
        const std::vector<ArtId> members = Children(glyphs[i]);
        // Letters with a counter, such as A and O, have more than one contour. The style is read
        // from the first member, which stands for the whole glyph.
        if (!members.empty()) glyph = ToHandle(members.front());
        PathStyle style{};
        ASSERT_EQ(Acquire<AIPathStyleSuite>()->GetPathStyle(glyph, &style), kNoError);
        EXPECT_EQ(style.fillPaint, e.fill);
        EXPECT_EQ(style.strokePaint, e.stroke);
        // The O has no fill, so its stroke colour is the one to compare; all the others are
        // compared by their fill.
        const Color& c = e.fill ? style.fill.color : style.stroke.color;
        float rgb[3] = {0, 0, 0};
        if (c.kind == kRGBColor) {
            rgb[0] = c.rgb.red;
            rgb[1] = c.rgb.green;
            rgb[2] = c.rgb.blue;
        } else {
            ASSERT_EQ(c.kind, kGrayColor);
            // Grey in a Color counts ink, so black is 1 and becomes 1 - 1 = 0 in each channel. The
            // grey space of ConvertSampleColor runs the other way and counts light.
            rgb[0] = rgb[1] = rgb[2] = 1 - c.gray.gray;
        }
        EXPECT_NEAR(rgb[0], e.red, 1e-6);
        EXPECT_NEAR(rgb[1], e.green, 1e-6);
        EXPECT_NEAR(rgb[2], e.blue, 1e-6);
        if (e.stroke) {
            EXPECT_FLOAT_EQ(style.stroke.width, e.strokeWidth);
        }
    }
}

}  // namespace
