// The document through its suites: layers, tree walking, user attributes,
// segments, tags, art sets and selection, and handles after disposal.
#include <gtest/gtest.h>

#include <cstring>

#include "host_fixture.h"

namespace {

using namespace hostsdk;

// Reads a small two-layer drawing into the current document before each test and works on it
// through the suites' function tables, as a plug-in would. Bottom holds a rectangle; Top holds a
// group with a line and a circle. Tests reach art by way of a layer's own group and its first
// child, and compare the results with numbers worked out from this drawing. Some steps go straight
// to the document behind the suites, to set up states or selections and to compare handles with
// ids. Layers and children are counted from the top, so what comes last in the drawing has index
// 0.
constexpr const char* kTwoLayers = R"~(<svg xmlns="http://www.w3.org/2000/svg"
    xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" width="100" height="100">
  <g inkscape:groupmode="layer" inkscape:label="Bottom">
    <rect x="10" y="10" width="20" height="30"/>
  </g>
  <g inkscape:groupmode="layer" inkscape:label="Top">
    <g><path d="M0,0 L10,0"/><circle cx="50" cy="50" r="5"/></g>
  </g>
</svg>)~";

class DocumentTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        std::string error;
        // ASSERT in SetUp keeps the test body from running when the drawing cannot be read or,
        // further down, when a suite is missing. The bodies can therefore use the suite pointers
        // without testing them.
        ASSERT_TRUE(standin::ReadSvg(kTwoLayers, &standin::CurrentDocument(), &error)) << error;
        layers = Acquire<AILayerSuite>();
        art = Acquire<AIArtSuite>();
        path = Acquire<AIPathSuite>();
        tags = Acquire<AITagSuite>();
        sets = Acquire<AIArtSetSuite>();
        ASSERT_TRUE(layers && art && path && tags && sets);
    }

    // Returns the group that holds a layer's art. Index 0 is the topmost layer, so 0 gives Top and
    // 1 gives Bottom. EXPECT is used because ASSERT needs a function that returns void; after a
    // failed call the result may be null.
    ArtHandle LayerGroup(int index) {
        LayerHandle layer = nullptr;
        EXPECT_EQ(layers->GetNthLayer(index, &layer), kNoError);
        ArtHandle group = nullptr;
        EXPECT_EQ(layers->GetFirstArtOfLayer(layer, &group), kNoError);
        return group;
    }
    // The first child is the one painted last, so this steps to the top of the parent's stack.
    ArtHandle Child(ArtHandle parent) {
        ArtHandle child = nullptr;
        EXPECT_EQ(art->GetArtFirstChild(parent, &child), kNoError);
        return child;
    }
    // The call's error is dropped. The result starts at 0, so a call that fails without writing a
    // type gives 0.
    int16_t Type(ArtHandle a) {
        int16_t type = 0;
        art->GetArtType(a, &type);
        return type;
    }

    const AILayerSuite* layers = nullptr;
    const AIArtSuite* art = nullptr;
    const AIPathSuite* path = nullptr;
    const AITagSuite* tags = nullptr;
    const AIArtSetSuite* sets = nullptr;
};

TEST_F(DocumentTest, LayersAreCountedFromTheTopAndInsertedWherePlaced) {
    int32_t count = 0;
    ASSERT_EQ(layers->CountLayers(&count), kNoError);
    ASSERT_EQ(count, 2);
    char title[16];
    LayerHandle top = nullptr;
    ASSERT_EQ(layers->GetNthLayer(0, &top), kNoError);
    ASSERT_EQ(layers->GetLayerTitle(top, title, sizeof title), kNoError);
    EXPECT_STREQ(title, "Top");

    LayerHandle added = nullptr;
    // Placing the new layer below Top puts it between the two existing ones. The order is then
    // Top, Middle, Bottom, and the new layer answers to index 1.
    ASSERT_EQ(layers->InsertLayer(top, kPlaceBelow, &added), kNoError);
    ASSERT_EQ(layers->SetLayerTitle(added, "Middle"), kNoError);
    ASSERT_EQ(layers->SetLayerVisible(added, false), kNoError);
    LayerHandle second = nullptr;
    ASSERT_EQ(layers->GetNthLayer(1, &second), kNoError);
    EXPECT_EQ(second, added);
    bool visible = true;
    ASSERT_EQ(layers->GetLayerVisible(second, &visible), kNoError);
    EXPECT_FALSE(visible);
    // A short buffer gets a cut, terminated title.
    char shortTitle[4];
    // Four bytes hold three characters and the terminator, so "Middle" comes back as "Mid",
    // without an error.
    ASSERT_EQ(layers->GetLayerTitle(added, shortTitle, sizeof shortTitle), kNoError);
    EXPECT_STREQ(shortTitle, "Mid");
    LayerHandle none = nullptr;
    // There are three layers by now with indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(layers->GetNthLayer(3, &none), kBadParameterError);
}

TEST_F(DocumentTest, TreeWalksTopFirstWithParents) {
    const ArtHandle root = LayerGroup(0);
    const ArtHandle group = Child(root);
    ASSERT_EQ(Type(group), kGroupArt);
    // The circle, painted last, is the top child; the line lies below it.
    const ArtHandle circle = Child(group);
    EXPECT_EQ(Type(circle), kPathArt);
    ArtHandle line = nullptr, after = nullptr, parent = nullptr;
    ASSERT_EQ(art->GetArtSibling(circle, &line), kNoError);
    EXPECT_EQ(Type(line), kPathArt);
    // The end of a sibling list is no error: the call succeeds and gives a null handle.
    ASSERT_EQ(art->GetArtSibling(line, &after), kNoError);
    EXPECT_EQ(after, nullptr);
    ASSERT_EQ(art->GetArtParent(circle, &parent), kNoError);
    EXPECT_EQ(parent, group);
    RealRect b{};
    ASSERT_EQ(art->GetArtBounds(circle, &b), kNoError);
    EXPECT_NEAR(b.left, 45, 1e-3);
    EXPECT_NEAR(b.right, 55, 1e-3);
    EXPECT_NEAR(b.top, 55, 1e-3);  // v upward: 100 - (50 - 5)
    // The lower edge is at y = 50 + 5 in the drawing, which is 100 - 55 = 45 with v upward.
    EXPECT_NEAR(b.bottom, 45, 1e-3);
}

TEST_F(DocumentTest, SegmentsAndClosedFlagReadAndWrite) {
    const ArtHandle rect = Child(LayerGroup(1));
    int16_t count = 0;
    ASSERT_EQ(path->GetPathSegmentCount(rect, &count), kNoError);
    // A rectangle has one segment for each corner. The closed flag supplies the last edge, so
    // there is no fifth segment back at the start.
    ASSERT_EQ(count, 4);
    bool closed = false;
    ASSERT_EQ(path->GetPathClosed(rect, &closed), kNoError);
    EXPECT_TRUE(closed);
    PathSegment segs[4];
    ASSERT_EQ(path->GetPathSegments(rect, 0, 4, segs), kNoError);
    EXPECT_FLOAT_EQ(segs[0].p.h, 10);
    // The corner at y = 10 lies at v = 100 - 10 = 90, as the page is 100 high.
    EXPECT_FLOAT_EQ(segs[0].p.v, 90);
    segs[1].p = RealPoint{200, 90};
    // The control points move along with the corner. Left at the old place they would bend the two
    // edges that meet here.
    segs[1].in = segs[1].out = segs[1].p;
    // Start 1 and count 1: only the second segment is written, and the array passed holds just
    // that one.
    ASSERT_EQ(path->SetPathSegments(rect, 1, 1, &segs[1]), kNoError);
    RealRect b{};
    ASSERT_EQ(art->GetArtBounds(rect, &b), kNoError);
    EXPECT_FLOAT_EQ(b.right, 200);
    // Ranges outside the path, and art that is no path.
    EXPECT_EQ(path->GetPathSegments(rect, 3, 2, segs), kBadParameterError);
    EXPECT_EQ(path->SetPathSegments(rect, -1, 1, segs), kBadParameterError);
    // A layer's group is valid art but has no segments, so the wrong kind of art gets the same
    // error as a range outside the path.
    EXPECT_EQ(path->GetPathSegmentCount(LayerGroup(1), &count), kBadParameterError);
    // More segments than an int16 count can say, as a read file may hold.
    standin::CurrentDocument().GetArt(reinterpret_cast<uintptr_t>(rect))->segments.resize(40000);
    // An int16 ends at 32767; 40000 forced into it would read as -25536. The call must report an
    // error instead of such a count.
    EXPECT_EQ(path->GetPathSegmentCount(rect, &count), kTooManySegmentsError);
    // Setting the count works even while the present number cannot be reported, and brings the
    // path back into the range that can be read.
    ASSERT_EQ(path->SetPathSegmentCount(rect, 2), kNoError);
    ASSERT_EQ(path->GetPathSegmentCount(rect, &count), kNoError);
    EXPECT_EQ(count, 2);
}

TEST_F(DocumentTest, TagsAreSetReadCutAndRemoved) {
    const ArtHandle rect = Child(LayerGroup(1));
    char value[8];
    EXPECT_EQ(tags->GetTag(rect, "Cut", value, sizeof value), kTagNotFoundError);
    // The buffer was never initialised, so this shows that a failed lookup still writes an empty
    // string.
    EXPECT_STREQ(value, "");
    ASSERT_EQ(tags->SetTag(rect, "Cut", "layer-12345"), kNoError);
    ASSERT_EQ(tags->GetTag(rect, "Cut", value, sizeof value), kNoError);
    // Eight bytes hold seven characters and the terminator: "layer-12345" is cut after "layer-1",
    // and the call still succeeds.
    EXPECT_STREQ(value, "layer-1");
    ASSERT_EQ(tags->RemoveTag(rect, "Cut"), kNoError);
    EXPECT_EQ(tags->RemoveTag(rect, "Cut"), kTagNotFoundError);
}

TEST_F(DocumentTest, SelectionFillsArtSets) {
    ArtSetHandle set = nullptr;
    ASSERT_EQ(sets->NewArtSet(&set), kNoError);
    // Starts at -1 so that a count that is never written cannot pass for the expected 0 of the
    // first case.
    int32_t count = -1;
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. A failing ASSERT
        // inside one leaves only that lambda, not the test.
        void (*select)();
        int32_t selected;
    };
    // The order matters: the last case leaves only the rectangle selected, and the steps after the
    // loop go on with it.
    const Case cases[] = {
        {"none", [] { standin::SelectNone(); }, 0},
        {"all", [] { standin::SelectAll(); }, 4},  // group, line, circle, rect
        {"layer Top", [] { ASSERT_TRUE(standin::SelectLayer("Top")); }, 3},
        {"layer Bottom", [] { ASSERT_TRUE(standin::SelectLayer("Bottom")); }, 1},
    };
    for (const Case& c : cases) {
        c.select();
        // The same set is filled again in each round. The counts fall from 4 to 3 to 1, so the
        // call must replace the members and not add to them.
        ASSERT_EQ(sets->SelectedArtSet(set), kNoError);
        ASSERT_EQ(sets->CountArtSet(set, &count), kNoError);
        EXPECT_EQ(count, c.selected) << c.what;
    }
    EXPECT_FALSE(standin::SelectLayer("Nowhere"));
    ArtHandle first = nullptr;
    // Index 0 is the rectangle, put into the set by the last round. The failed SelectLayer just
    // before did not touch the set.
    ASSERT_EQ(sets->IndexArtSet(set, 0, &first), kNoError);
    int32_t attr = 0;
    ASSERT_EQ(art->GetArtUserAttr(first, kArtSelected | kArtLocked, &attr), kNoError);
    // Two attributes were asked for and only one came back, so the rectangle is selected and not
    // locked.
    EXPECT_EQ(attr, kArtSelected);
    ArtHandle beyond = nullptr;
    EXPECT_EQ(sets->IndexArtSet(set, 1, &beyond), kBadParameterError);

    // Locked art and art of a hidden layer are not selected by "all".
    ASSERT_EQ(art->SetArtUserAttr(first, kArtLocked, kArtLocked), kNoError);
    LayerHandle top = nullptr;
    ASSERT_EQ(layers->GetNthLayer(0, &top), kNoError);
    // The rectangle is locked and the other three pieces sit in the layer hidden here, which
    // leaves nothing for "all" to select.
    ASSERT_EQ(layers->SetLayerVisible(top, false), kNoError);
    standin::SelectAll();
    ASSERT_EQ(sets->SelectedArtSet(set), kNoError);
    ASSERT_EQ(sets->CountArtSet(set, &count), kNoError);
    EXPECT_EQ(count, 0);

    // DisposeArtSet sets the variable it is given to null, so the old handle is copied first in
    // order to try it afterwards.
    ArtSetHandle disposed = set;
    ASSERT_EQ(sets->DisposeArtSet(&set), kNoError);
    EXPECT_EQ(set, nullptr);
    EXPECT_EQ(sets->CountArtSet(disposed, &count), kBadParameterError);
}

TEST_F(DocumentTest, DisposedArtIsDetectablyInvalid) {
    const ArtHandle group = Child(LayerGroup(0));
    // This is the group's first child, which in top-first order is the circle.
    const ArtHandle line = Child(group);
    ASSERT_TRUE(art->ValidArt(line));
    // Only the group is disposed of, yet the loop expects both handles to be dead: children go
    // with their parent.
    ASSERT_EQ(art->DisposeArt(group), kNoError);
    for (ArtHandle gone : {group, line}) {
        EXPECT_FALSE(art->ValidArt(gone));
        int16_t type = 0;
        EXPECT_EQ(art->GetArtType(gone, &type), kBadParameterError);
        // Disposing of the same art a second time must end in an error code, as any other call on
        // a dead handle does.
        EXPECT_EQ(art->DisposeArt(gone), kBadParameterError);
    }
    // New art may reuse the slot but never answers to the old handle.
    const standin::LayerId layer = standin::CurrentDocument().NthLayer(0);
    const standin::ArtId fresh = standin::CurrentDocument().NewArt(standin::ArtType::Path, layer, 0);
    // An id of 0 stands for no art, so the creation has to be checked before the id is used.
    ASSERT_NE(fresh, 0u);
    EXPECT_FALSE(art->ValidArt(group));
    EXPECT_FALSE(art->ValidArt(line));
    // Suite handles carry the document's ids as numbers, hence the cast. It also shows that the
    // new path became the first child of the layer's own group, though 0 was passed as the last
    // argument.
    EXPECT_EQ(Child(LayerGroup(0)), reinterpret_cast<ArtHandle>(static_cast<uintptr_t>(fresh)));
    // A layer's own group goes only with its layer.
    EXPECT_EQ(art->DisposeArt(LayerGroup(0)), kBadParameterError);
    // Suite calls fail on request like every other suite.
    standin::FailCall("AI Art Suite.GetArtType", kOutOfMemoryError);
    // Starts at 7 so that the check for 0 below proves that the failing call cleared it.
    int16_t type = 7;
    EXPECT_EQ(art->GetArtType(LayerGroup(0), &type), kOutOfMemoryError);
    EXPECT_EQ(type, 0);
}

}  // namespace
