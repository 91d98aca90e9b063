// The art side of the stand-in document: placement of new, copied and moved
// art, sublayers, matching-art queries, path styles with every colour kind,
// undo per message, and the SVG round trip of what the plug-in relies on.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/cli/room.h"
#include "host/document/document.h"
#include "host/files/room.h"
#include "standin/host/host_fixture.h"
#include "support/temp_folder.h"

namespace {

using namespace hostsdk;

// Compares each of these fields whatever the kind, and exactly. A colour that comes back with a
// changed value in a field its kind does not use therefore counts as different.
bool SameColor(const Color& a, const Color& b) {
    return a.kind == b.kind && a.gray.gray == b.gray.gray && a.process.cyan == b.process.cyan &&
           a.process.magenta == b.process.magenta && a.process.yellow == b.process.yellow &&
           a.process.black == b.process.black && a.rgb.red == b.rgb.red && a.rgb.green == b.rgb.green &&
           a.rgb.blue == b.rgb.blue && a.custom.color == b.custom.color && a.custom.tint == b.custom.tint;
}

// The tests count on this order. The last element lies on top, and the path with two M commands is
// read as a compound path with two members. Layer groups aside it holds 8 pieces of art: the
// locked rect, the group and its two rects, the compound path and its two members, and the circle.
constexpr const char* kDrawing = R"~(<svg xmlns="http://www.w3.org/2000/svg"
    xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" xmlns:plexant="urn:plexant:document"
    width="200pt" height="200pt" viewBox="0 0 200 200">
  <g inkscape:groupmode="layer" inkscape:label="Art">
    <rect x="10" y="10" width="20" height="20" plexant:locked="1"/>
    <g>
      <rect x="50" y="50" width="10" height="10" plexant:selected="1"/>
      <rect x="70" y="50" width="10" height="10"/>
    </g>
    <path d="M0,0 L5,5 M10,10 L20,20" plexant:selected="1"/>
    <g inkscape:groupmode="layer" inkscape:label="Inner"><circle cx="100" cy="100" r="10"/></g>
  </g>
</svg>)~";

class ArtModelTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        std::string error;
        // Reads straight into the current document, so each test starts from a fresh copy of the
        // drawing whatever the one before it changed.
        ASSERT_TRUE(standin::ReadSvg(kDrawing, &standin::CurrentDocument(), &error)) << error;
        layers = Acquire<AILayerSuite>();
        art = Acquire<AIArtSuite>();
        path = Acquire<AIPathSuite>();
        sets = Acquire<AIArtSetSuite>();
        styles = Acquire<AIPathStyleSuite>();
        spots = Acquire<AICustomColorSuite>();
        undo = Acquire<AIUndoSuite>();
        matching = Acquire<AIMatchingArtSuite>();
        ASSERT_TRUE(layers && art && path && sets && styles && spots && undo && matching);
    }

    LayerHandle Layer(int index) {
        LayerHandle layer = nullptr;
        EXPECT_EQ(layers->GetNthLayer(index, &layer), kNoError);
        return layer;
    }
    // The group that holds a layer's art. It is the parent for walks and placements in the layer,
    // but it can have no art placed beside it.
    ArtHandle Root(LayerHandle layer) {
        ArtHandle group = nullptr;
        EXPECT_EQ(layers->GetFirstArtOfLayer(layer, &group), kNoError);
        return group;
    }
    // Walks from the topmost child down. GetArtSibling takes the current child and writes the next
    // one into the same variable, leaving null after the last, which ends the loop.
    std::vector<ArtHandle> Children(ArtHandle parent) {
        std::vector<ArtHandle> out;
        ArtHandle child = nullptr;
        EXPECT_EQ(art->GetArtFirstChild(parent, &child), kNoError);
        for (; child != nullptr; art->GetArtSibling(child, &child)) out.push_back(child);
        return out;
    }
    int16_t Type(ArtHandle a) {
        int16_t type = 0;
        art->GetArtType(a, &type);
        return type;
    }
    float Left(ArtHandle a) {
        RealRect b{};
        EXPECT_EQ(art->GetArtBounds(a, &b), kNoError);
        return b.left;
    }
    // The art read from the element of that id.
    static ArtHandle ById(const std::string& id) {
        // A handle is the art's id as a pointer value, so it can be made from the id without
        // asking a suite. ADD_FAILURE is used because the fatal assertions of GoogleTest cannot
        // stand in a function that returns a value.
        const standin::Document& doc = standin::CurrentDocument();
        for (standin::ArtId a : doc.AllArt()) {
            if (doc.GetArt(a)->name.get() == id) return reinterpret_cast<ArtHandle>(static_cast<uintptr_t>(a));
        }
        ADD_FAILURE() << "no art " << id;
        return nullptr;
    }
    // The reverse of ById. The art must still be in the current document, since the result of
    // GetArt is used unchecked.
    static std::string NameOf(ArtHandle a) {
        return standin::CurrentDocument()
            .GetArt(static_cast<standin::ArtId>(reinterpret_cast<uintptr_t>(a)))
            ->name.get();
    }
    // Splits at white space; an empty text gives no words, so a list with no entries needs no
    // special case.
    static std::vector<std::string> Words(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string w; in >> w;) out.push_back(w);
        return out;
    }
    // `which` is the mask of attributes to look at and `attr` the values they must have, so 0 and
    // 0 ask for no attribute at all. The array belongs to the host's memory suite: it is copied
    // out and then disposed of there. With no match the result is empty.
    std::vector<ArtHandle> Matching(int16_t type, int32_t which, int32_t attr) {
        ArtHandle* found = nullptr;
        int32_t count = -1;
        const MatchingArtSpec spec{type, which, attr};
        EXPECT_EQ(matching->GetMatchingArt(&spec, 1, &found, &count), kNoError);
        std::vector<ArtHandle> out(found, found + count);
        if (found != nullptr) Acquire<AIMdMemorySuite>()->DisposeHandle(found);
        return out;
    }

    const AILayerSuite* layers = nullptr;
    const AIArtSuite* art = nullptr;
    const AIPathSuite* path = nullptr;
    const AIArtSetSuite* sets = nullptr;
    const AIPathStyleSuite* styles = nullptr;
    const AICustomColorSuite* spots = nullptr;
    const AIUndoSuite* undo = nullptr;
    const AIMatchingArtSuite* matching = nullptr;
};

// Layer "Art" from the top: the Inner sublayer, the compound path, the group, the locked rect.
TEST_F(ArtModelTest, ChildrenComeTopFirstAndSublayersNest) {
    int32_t count = 0;
    ASSERT_EQ(layers->CountLayers(&count), kNoError);
    // CountLayers counts top-level layers; the sublayer Inner is not among them.
    EXPECT_EQ(count, 1);
    const auto top = Children(Root(Layer(0)));
    ASSERT_EQ(top.size(), 4u);
    EXPECT_EQ(Type(top[1]), kCompoundPathArt);
    EXPECT_EQ(Type(top[2]), kGroupArt);
    EXPECT_EQ(Type(top[3]), kPathArt);

    LayerHandle inner = nullptr, parent = nullptr, next = nullptr;
    ASSERT_EQ(layers->GetLayerFirstChild(Layer(0), &inner), kNoError);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(Root(inner), top[0]);  // its group lies among the art
    ASSERT_EQ(layers->GetLayerParent(inner, &parent), kNoError);
    EXPECT_EQ(parent, Layer(0));
    // A top-level layer succeeds with a null parent; null is not an error here.
    ASSERT_EQ(layers->GetLayerParent(Layer(0), &parent), kNoError);
    EXPECT_EQ(parent, nullptr);
    const ArtHandle circle = Children(top[0])[0];
    LayerHandle circleLayer = nullptr;
    ASSERT_EQ(art->GetArtLayer(circle, &circleLayer), kNoError);
    EXPECT_EQ(circleLayer, inner);

    // A sublayer added below Inner; deleting Inner takes its art with it.
    LayerHandle added = nullptr;
    // The new layer becomes a sibling of Inner within the same parent, and GetNextLayer walks
    // downwards, so it comes right after Inner.
    ASSERT_EQ(layers->InsertLayer(inner, kPlaceBelow, &added), kNoError);
    ASSERT_EQ(layers->GetNextLayer(inner, &next), kNoError);
    EXPECT_EQ(next, added);
    ASSERT_EQ(layers->DeleteLayer(inner), kNoError);
    // The handles taken before the deletion are dead: the circle is no longer valid art and Inner
    // is refused as a layer.
    EXPECT_FALSE(art->ValidArt(circle));
    bool visible = false;
    EXPECT_EQ(layers->GetLayerVisible(inner, &visible), kBadParameterError);
    ASSERT_EQ(layers->GetLayerFirstChild(Layer(0), &next), kNoError);
    EXPECT_EQ(next, added);
}

TEST_F(ArtModelTest, NewCopiedAndMovedArtGoesWherePlaced) {
    const ArtHandle root = Root(Layer(0));
    const ArtHandle lockedRect = Children(root)[3];
    ArtHandle group = nullptr;
    // The new group goes in directly above the locked rect, so it takes position 3 and the rect
    // moves to 4.
    ASSERT_EQ(art->NewArt(kGroupArt, kPlaceAbove, lockedRect, &group), kNoError);
    EXPECT_EQ(Children(root)[3], group);
    // Copies placed inside at the bottom keep the order they were made in.
    const auto before = Children(root);
    std::vector<ArtHandle> copies;
    // Positions 1, 2 and 4 are the compound path, the group and the locked rect. Left out are 0,
    // the group of the sublayer, and 3, the very group the copies go into.
    for (int i : {1, 2, 4}) {
        ArtHandle copy = nullptr;
        ASSERT_EQ(art->DuplicateArt(before[static_cast<size_t>(i)], kPlaceInsideOnBottom, group, &copy), kNoError);
        copies.push_back(copy);
    }
    EXPECT_EQ(Children(group), copies);
    EXPECT_EQ(Children(copies[0]).size(), 2u);  // the compound path with its members
    int32_t attr = 0;
    // A copy keeps the attributes of its source, here the lock.
    ASSERT_EQ(art->GetArtUserAttr(copies[2], kArtLocked, &attr), kNoError);
    EXPECT_EQ(attr, kArtLocked);

    ArtHandle made = nullptr;
    ASSERT_EQ(art->NewArt(kPathArt, kPlaceInsideOnTop, group, &made), kNoError);
    EXPECT_EQ(Children(group).front(), made);
    // Moving into itself is refused; moving out works and changes the layer of the art.
    EXPECT_EQ(art->ReorderArt(group, kPlaceInsideOnTop, copies[1]), kBadParameterError);
    LayerHandle added = nullptr;
    ASSERT_EQ(layers->InsertLayer(nullptr, kPlaceBelowAll, &added), kNoError);
    ASSERT_EQ(art->ReorderArt(copies[1], kPlaceInsideOnBottom, Root(added)), kNoError);
    LayerHandle now = nullptr;
    // The layer is asked of a child, not of the moved group, to show that everything inside moved
    // with it.
    ASSERT_EQ(art->GetArtLayer(Children(copies[1])[0], &now), kNoError);
    EXPECT_EQ(now, added);
    // Places that need a container or a parent.
    EXPECT_EQ(art->NewArt(kPathArt, kPlaceInsideOnTop, made, &made), kBadParameterError);
    EXPECT_EQ(art->NewArt(kPathArt, kPlaceAbove, root, &made), kBadParameterError);
    // The place is a good one here; it is the type that NewArt refuses, as text art cannot be made
    // this way.
    EXPECT_EQ(art->NewArt(kTextArt, kPlaceAbove, group, &made), kBadParameterError);
}

TEST_F(ArtModelTest, MatchingArtFollowsTypeAndAttributesInWalkOrder) {
    const auto top = Children(Root(Layer(0)));
    // Mask and value are the same bit: look at the lock and want it set.
    const auto locked = Matching(kAnyArt, kArtLocked, kArtLocked);
    ASSERT_EQ(locked.size(), 1u);
    EXPECT_EQ(locked[0], top[3]);
    // Selected paths: the compound path's members, selected with it, and the one in the group.
    const auto selectedPaths = Matching(kPathArt, kArtSelected, kArtSelected);
    // The walk goes top first and into each container, so the compound path's two members come
    // before the group's rect. That rect is child 1 because it stands first in the file and so
    // lies at the bottom.
    EXPECT_EQ(selectedPaths, (std::vector<ArtHandle>{Children(top[1])[0], Children(top[1])[1], Children(top[2])[1]}));
    // The group holds selected art: it is selected in part, not fully.
    EXPECT_EQ(Matching(kGroupArt, kArtSelected, kArtSelected), std::vector<ArtHandle>{top[2]});
    EXPECT_TRUE(Matching(kGroupArt, kArtFullySelected, kArtFullySelected).empty());
    EXPECT_TRUE(Matching(kMeshArt, 0, 0).empty());
    EXPECT_EQ(Matching(kAnyArt, 0, 0).size(), 8u);  // layer groups left out

    // Fully selected: a selected group once all its members are selected.
    int32_t attr = 0;
    ASSERT_EQ(art->SetArtUserAttr(top[2], kArtSelected, kArtSelected), kNoError);
    ASSERT_EQ(art->GetArtUserAttr(top[2], kArtFullySelected, &attr), kNoError);
    // The group's own flag is now set, but one of its rects is still unselected, so it does not
    // count as fully selected.
    EXPECT_EQ(attr, 0);
    ASSERT_EQ(art->SetArtUserAttr(Children(top[2])[0], kArtSelected, kArtSelected), kNoError);
    ASSERT_EQ(art->GetArtUserAttr(top[2], kArtFullySelected, &attr), kNoError);
    EXPECT_EQ(attr, kArtFullySelected);

    ArtSetHandle set = nullptr;
    ASSERT_EQ(sets->NewArtSet(&set), kNoError);
    LayerHandle inner = nullptr;
    ASSERT_EQ(layers->GetLayerFirstChild(Layer(0), &inner), kNoError);
    ASSERT_EQ(sets->LayerArtSet(inner, set), kNoError);
    int32_t count = 0;
    ASSERT_EQ(sets->CountArtSet(set, &count), kNoError);
    // Inner holds just the circle.
    EXPECT_EQ(count, 1);
    // The circle's place in the set goes to the locked rect, which is then removed, so the set
    // ends empty.
    ASSERT_EQ(sets->ReplaceArtInArtSet(set, Children(top[0])[0], top[3]), kNoError);
    ASSERT_EQ(sets->RemoveArtFromArtSet(set, top[3]), kNoError);
    ASSERT_EQ(sets->CountArtSet(set, &count), kNoError);
    EXPECT_EQ(count, 0);
    // The locked rect has left the set, so there is nothing to replace and the call is refused.
    EXPECT_EQ(sets->ReplaceArtInArtSet(set, top[3], top[2]), kBadParameterError);
    ASSERT_EQ(sets->DisposeArtSet(&set), kNoError);
}

// The host's selection: a member's selection marks its containers selected in
// part; a container the drawing selects is selected with all it holds; the
// art suite sets and clears one art's own flag (a group's alone leaves what
// it holds selected). The selected art set holds the art that carries the
// flag; matching art by the selected attribute the containers selected in
// part too.
TEST_F(ArtModelTest, SelectionFollowsTheHostsRuleForContainers) {
    // clang-format off
    struct Case {
        const char* flagged;  // the art the file flags, by id
        const char* action;   // "" or +id / -id through the art suite
        const char* set;      // the selected art set, by id in walk order (top first)
        const char* inPart;   // the containers selected, not fully
    } cases[] = {
        {"B",   "",   "B",         "G H"},
        {"G",   "",   "G H C B A", ""},   // a group the drawing selects: its members too
        {"G",   "-G", "H C B A",   "G"},
        {"B C", "",   "C B",       "G H"},
        {"A",   "+H", "H A",       "G H"},
        {"G",   "-B", "G H C A",   "G H"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flagged) + " " + c.action);
        std::string content = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:plexant="urn:plexant:document"
            width="100pt" height="100pt" viewBox="0 0 100 100"><g id="G"><rect id="A" width="5" height="5"/>
            <g id="H"><rect id="B" x="10" width="5" height="5"/><rect id="C" x="20" width="5" height="5"/></g></g></svg>)";
        // Puts the selected attribute straight after each flagged id in the SVG text. Each id
        // occurs once in the text, so replacing the first place found is enough.
        for (const std::string& id : Words(c.flagged)) {
            const std::string at = "id=\"" + id + "\"";
            content.replace(content.find(at), at.size(), at + " plexant:selected=\"1\"");
        }
        std::string error;
        ASSERT_TRUE(standin::ReadSvg(content, &standin::CurrentDocument(), &error)) << error;
        // The first character says set or clear and the rest is the id: "-G" clears the flag of G
        // and of nothing else.
        if (*c.action != '\0') {
            ASSERT_EQ(art->SetArtUserAttr(ById(c.action + 1), kArtSelected, c.action[0] == '+' ? kArtSelected : 0),
                      kNoError);
        }
        ArtSetHandle set = nullptr;
        ASSERT_EQ(sets->NewArtSet(&set), kNoError);
        ASSERT_EQ(sets->SelectedArtSet(set), kNoError);
        int32_t count = 0;
        ASSERT_EQ(sets->CountArtSet(set, &count), kNoError);
        std::string inSet;
        for (int32_t i = 0; i < count; ++i) {
            ArtHandle member = nullptr;
            ASSERT_EQ(sets->IndexArtSet(set, i, &member), kNoError);
            inSet += (inSet.empty() ? "" : " ") + NameOf(member);
        }
        ASSERT_EQ(sets->DisposeArtSet(&set), kNoError);
        EXPECT_EQ(inSet, c.set);
        std::string inPart;
        // The query returns fully selected groups as well, so those are filtered out by the second
        // attribute. In the case "G" with "-G", all that G holds is still selected, yet G counts
        // as selected in part because its own flag is off.
        for (ArtHandle group : Matching(kGroupArt, kArtSelected, kArtSelected)) {
            int32_t full = 0;
            ASSERT_EQ(art->GetArtUserAttr(group, kArtFullySelected, &full), kNoError);
            if (full == 0) inPart += (inPart.empty() ? "" : " ") + NameOf(group);
        }
        EXPECT_EQ(inPart, c.inPart);
        // Each art answers alone as the walks do.
        for (const char* id : {"G", "A", "H", "B", "C"}) {
            int32_t attr = 0;
            ASSERT_EQ(art->GetArtUserAttr(ById(id), kArtSelected, &attr), kNoError);
            // Spaces around both the list and the id make the search match whole words, and an id
            // at either end is found too.
            const bool listed = (" " + inSet + " ").find(std::string(" ") + id + " ") != std::string::npos;
            const bool part = (" " + inPart + " ").find(std::string(" ") + id + " ") != std::string::npos;
            EXPECT_EQ(attr != 0, listed || part) << id;
        }
    }
}

TEST_F(ArtModelTest, PathStylesHoldEveryColourKind) {
    const CustomColor orange{kCustomProcessDefinition, {0, 0.5f, 1, 0}, {}, true};
    CustomColorHandle spot = nullptr;
    ASSERT_EQ(spots->NewCustomColor(&orange, "Orange Cut", &spot), kNoError);
    CustomColorHandle twice = nullptr;
    // A refused name leaves the first spot colour as it was; its name is read back below.
    EXPECT_EQ(spots->NewCustomColor(&orange, "Orange Cut", &twice), kBadParameterError);  // names are unique
    char name[7];
    // A buffer too small for the name is no error: seven bytes hold the first six characters of
    // "Orange Cut" and the closing zero.
    ASSERT_EQ(spots->GetCustomColorName(spot, name, sizeof name), kNoError);
    EXPECT_STREQ(name, "Orange");

    const ArtHandle rect = Children(Root(Layer(0)))[3];
    // Zeroed as a whole, so the fields a kind does not use have known values when SameColor
    // compares them.
    Color colours[5] = {};
    colours[0].kind = kGrayColor;
    colours[0].gray.gray = 0.25f;
    colours[1].kind = kProcessColor;
    colours[1].process = {0.1f, 0.2f, 0.3f, 0.4f};
    colours[2].kind = kRGBColor;
    colours[2].rgb = {1, 0.5f, 0};
    colours[3].kind = kCustomColor;
    colours[3].custom = {spot, 0.3f};
    colours[4].kind = kNoneColor;
    // Each colour serves as fill and stroke at once. The stroke is unpainted just for the none
    // kind and clip is set just for gray, so both flags go through the suite in both states.
    for (const Color& c : colours) {
        SCOPED_TRACE(c.kind);
        PathStyle style{};
        style.fillPaint = true;
        style.fill.color = c;
        style.strokePaint = c.kind != kNoneColor;
        style.stroke.color = c;
        style.stroke.width = 2.5f;
        style.clip = c.kind == kGrayColor;
        ASSERT_EQ(styles->SetPathStyle(rect, &style), kNoError);
        PathStyle back{};
        ASSERT_EQ(styles->GetPathStyle(rect, &back), kNoError);
        EXPECT_TRUE(SameColor(back.fill.color, c));
        EXPECT_TRUE(SameColor(back.stroke.color, c));
        EXPECT_EQ(back.strokePaint, style.strokePaint);
        EXPECT_FLOAT_EQ(back.stroke.width, 2.5f);
        EXPECT_EQ(back.clip, style.clip);
    }
    // A spot handle the document never made is refused.
    PathStyle bad{};
    bad.fill.color.kind = kCustomColor;
    bad.fill.color.custom.color = reinterpret_cast<CustomColorHandle>(uintptr_t{99});
    EXPECT_EQ(styles->SetPathStyle(rect, &bad), kBadParameterError);
    PathStyle groupStyle{};
    // A layer's group is not a path and has no path style.
    EXPECT_EQ(styles->GetPathStyle(Root(Layer(0)), &groupStyle), kBadParameterError);
}

TEST_F(ArtModelTest, ColourConversionIsTheComplementModel) {
    const auto* convert = Acquire<AIColorConversionSuite>();
    ASSERT_NE(convert, nullptr);
    struct Case {
        ProcessColorValue cmyk;
        RGBColorValue rgb;
    };
    // Each channel is (1 - ink) * (1 - black). For {0, 0.5, 1, 0.5} that gives 1 * 0.5 = 0.5, 0.5
    // * 0.5 = 0.25 and 0. Inks are first brought into 0 to 1, so 2 acts as 1 and -1 as 0.
    const Case cases[] = {
        {{0, 0, 0, 0}, {1, 1, 1}},
        {{1, 0, 0, 0}, {0, 1, 1}},
        {{0, 0.5f, 1, 0.5f}, {0.5f, 0.25f, 0}},
        {{2, -1, 0, 0}, {0, 1, 1}},  // clamped
    };
    for (const Case& c : cases) {
        RGBColorValue rgb{};
        ASSERT_EQ(convert->CMYKToRGB(&c.cmyk, &rgb), kNoError);
        EXPECT_FLOAT_EQ(rgb.red, c.rgb.red);
        EXPECT_FLOAT_EQ(rgb.green, c.rgb.green);
        EXPECT_FLOAT_EQ(rgb.blue, c.rgb.blue);
    }
    RGBColorValue grey{};
    ASSERT_EQ(convert->GrayToRGB(0.75f, &grey), kNoError);
    // Gray is passed through as lightness, so 1 is white; it is not an amount of ink as black is
    // in CMYK.
    EXPECT_FLOAT_EQ(grey.green, 0.75f);
}

TEST_F(ArtModelTest, UndoRestoresTheMessageStartWithHandlesValidAgain) {
    const ArtHandle root = Root(Layer(0));
    const auto before = Children(root);
    // Marks the start of a message, the state that UndoChanges goes back to. The three changes
    // that follow are of different kinds: art removed, art added and a flag cleared.
    standin::BeginTransaction();
    ASSERT_EQ(art->DisposeArt(before[2]), kNoError);
    ArtHandle made = nullptr;
    ASSERT_EQ(art->NewArt(kPathArt, kPlaceInsideOnTop, root, &made), kNoError);
    ASSERT_EQ(art->SetArtUserAttr(before[3], kArtLocked, 0), kNoError);
    ASSERT_EQ(undo->UndoChanges(), kNoError);

    // The handles themselves are compared, so the disposed group has to come back under its old
    // handle and in its old place.
    EXPECT_EQ(Children(root), before);
    EXPECT_TRUE(art->ValidArt(before[2]));
    EXPECT_EQ(Children(before[2]).size(), 2u);
    EXPECT_FALSE(art->ValidArt(made));
    int32_t attr = 0;
    ASSERT_EQ(art->GetArtUserAttr(before[3], kArtLocked, &attr), kNoError);
    EXPECT_EQ(attr, kArtLocked);
    // New art after the undo never answers to a handle the undo took away.
    for (int i = 0; i < 20; ++i) {
        ArtHandle fresh = nullptr;
        ASSERT_EQ(art->NewArt(kPathArt, kPlaceInsideOnTop, root, &fresh), kNoError);
        // If the id of `made` were given out again, a handle kept from before the undo would
        // quietly name different art.
        EXPECT_NE(fresh, made);
    }
    EXPECT_FALSE(art->ValidArt(made));
    // The host's own undo of the last message.
    EXPECT_TRUE(standin::UndoLastMessage());
    EXPECT_EQ(Children(root), before);
    // The first call took away the twenty new paths; there is no earlier message left to undo.
    EXPECT_FALSE(standin::UndoLastMessage());
}

TEST_F(ArtModelTest, SvgKeepsStylesSpotColoursFlagsAndLayers) {
    const ArtHandle rect = Children(Root(Layer(0)))[3];
    const CustomColor green{kCustomRGBDefinition, {}, {0, 0.6f, 0.2f}, true};
    CustomColorHandle spot = nullptr;
    ASSERT_EQ(spots->NewCustomColor(&green, "Through Cut", &spot), kNoError);
    PathStyle style{};
    // The fill is not painted but still carries a colour kind, so the file has to keep that kind
    // apart from whether it is painted.
    style.fillPaint = false;
    style.fill.color.kind = kPatternColor;
    style.strokePaint = true;
    style.stroke.color.kind = kCustomColor;
    style.stroke.color.custom = {spot, 0.5f};
    style.stroke.width = 0.25f;
    ASSERT_EQ(styles->SetPathStyle(rect, &style), kNoError);
    ASSERT_EQ(path->SetPathGuide(rect, true), kNoError);
    // Values of 1 and 2 out of 65535 would both become 0 in an eight-bit channel, so they need all
    // sixteen bits to survive.
    const LayerColor colour{1, 2, 65535};
    ASSERT_EQ(layers->SetLayerColor(Layer(0), &colour), kNoError);
    ASSERT_EQ(layers->SetLayerPrintable(Layer(0), false), kNoError);
    const auto* blend = Acquire<AIBlendStyleSuite>();
    ASSERT_EQ(blend->SetOpacity(rect, 0.5f), kNoError);
    ASSERT_EQ(blend->SetBlendingMode(rect, kMultiplyBlendMode), kNoError);
    PathSegment seg{};
    ASSERT_EQ(path->GetPathSegments(rect, 0, 1, &seg), kNoError);
    seg.corner = 0x20 | 0x40 | 8;  // flag bits a plug-in keeps in the corner word
    ASSERT_EQ(path->SetPathSegments(rect, 0, 1, &seg), kNoError);
    ASSERT_EQ(path->GetPathSegments(rect, 0, 1, &seg), kNoError);
    EXPECT_EQ(seg.corner, 0x20 | 0x40 | 8);
    // Back to a plain corner before the document is written, so the round trip below does not
    // cover the extra bits.
    seg.corner = 1;
    ASSERT_EQ(path->SetPathSegments(rect, 0, 1, &seg), kNoError);

    const std::string text = standin::WriteSvg(standin::CurrentDocument());
    standin::Document again;
    std::string error, difference;
    ASSERT_TRUE(standin::ReadSvg(text, &again, &error)) << error;
    // The reread document is compared as a whole, and the first argument is the live one. On
    // failure both the difference found and the SVG text are printed.
    EXPECT_TRUE(standin::SameDocument(standin::CurrentDocument(), again, &difference)) << difference << "\n" << text;
    ASSERT_EQ(again.spots.size(), 1u);
    EXPECT_EQ(again.spots[0].name, "Through Cut");
    EXPECT_TRUE(again.spots[0].rgb);
    // Compared with a tolerance, because 0.6 was given as a float and is not exactly the double
    // 0.6.
    EXPECT_NEAR(again.spots[0].values[1], 0.6, 1e-6);
}

TEST_F(ArtModelTest, CancelTestAndActionsAreScripted) {
    const auto* user = Acquire<AIUserSuite>();
    EXPECT_FALSE(user->CancelRequested());
    // The user cancels at the second request: the first still answers false, the second and those
    // after it true. Setting 0 turns this off again.
    standin::SetUserCancelAfter(2);
    EXPECT_FALSE(user->CancelRequested());
    EXPECT_TRUE(user->CancelRequested());
    EXPECT_TRUE(user->CancelRequested());
    standin::SetUserCancelAfter(0);
    EXPECT_FALSE(user->CancelRequested());

    const auto* actions = Acquire<AIActionManagerSuite>();
    ActionParameters parameters{};
    parameters.count = 1;
    parameters.values[0] = ActionValue{static_cast<uint32_t>(FourCC("ofst")), kActionRealValue, 2.0, 0};
    // The host does not know the action and says so, but it still records the name, so a test can
    // see what was asked for.
    EXPECT_EQ(actions->PlayActionEvent("no_such_action", kActionDialogOff, &parameters), kActionNotFoundError);
    ASSERT_EQ(standin::PlayedActions().size(), 1u);
    EXPECT_EQ(standin::PlayedActions()[0], "no_such_action");
}

}  // namespace

namespace {

TEST_F(ArtModelTest, ScriptSelectLinesSelectAsTheUserDoes) {
    const plexant::testing::TempFolder folder("plexhost-select");
    const std::string file = folder.File("select_script.txt");
    {
        // The inner block closes the stream, so the text is in the file before ReadScript opens
        // it.
        std::ofstream out(file);
        out << "select all\nselect layer \"Inner\"\nselect none\nselect layer Art\n";
    }
    std::vector<standin::ScriptLine> lines;
    std::string error;
    ASSERT_TRUE(standin::ReadScript(file, &lines, &error)) << error;
    ASSERT_EQ(lines.size(), 4u);
    // The quotes are gone from the argument; they serve to delimit a layer name in the script.
    EXPECT_EQ(lines[1].argument, "layer Inner");
    const auto selected = [this] {
        return Matching(kAnyArt, kArtSelected, kArtSelected).size();
    };
    // All 8 pieces of art less the locked rect make 7. Inner alone gives 1, its circle, which also
    // shows that a line replaces the earlier selection. Selecting Art gives 7 again, since the art
    // of its sublayer counts too.
    const size_t counts[] = {7, 1, 0, 7};  // the locked rect is never selected
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_TRUE(standin::RunSelectLine(lines[i], &error)) << error;
        EXPECT_EQ(selected(), counts[i]) << lines[i].argument;
    }
    // Built by hand, because a layer name can be well formed and still name no layer: that shows
    // when the line is run, not when the script is read.
    standin::ScriptLine missing{9, "select", "layer Nowhere"};
    EXPECT_FALSE(standin::RunSelectLine(missing, &error));
    EXPECT_NE(error.find("Nowhere"), std::string::npos);

    // The four ways a line is malformed: no argument, an unknown word, a layer without a name and
    // a quote left open. Each is refused on reading, with the line number in the message.
    for (const char* bad : {"select\n", "select some\n", "select layer\n", "select layer \"Open\n"}) {
        // The temporary stream empties the file, writes the line and closes at the end of this
        // statement, before the file is read.
        std::ofstream(file) << bad;
        EXPECT_FALSE(standin::ReadScript(file, &lines, &error)) << bad;
        EXPECT_NE(error.find(":1:"), std::string::npos) << error;
    }
}

}  // namespace

namespace {

// <use> draws its target again where it is placed; a symbol's content too.
TEST(SvgUse, UsesDrawTheirTargetsMovedByXAndY) {
    // The raw string needs its own delimiter: the transform below contains a bracket followed by a
    // quote, which would end a plain one.
    const std::string text = R"~(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
        width="100pt" height="100pt" viewBox="0 0 100 100">
      <defs><symbol id="s"><rect width="2" height="2"/></symbol></defs>
      <rect id="r" x="1" y="1" width="4" height="4"/>
      <use xlink:href="#r" x="10" y="20"/>
      <use href="#s" x="50" transform="translate(0,5)"/>
      <use href="#missing"/>
    </svg>)~";
    standin::Document doc;
    std::string error;
    ASSERT_TRUE(standin::ReadSvg(text, &doc, &error)) << error;
    std::vector<standin::Bounds> paths;
    for (standin::ArtId id : doc.AllArt()) {
        if (doc.GetArt(id)->type == standin::ArtType::Path) paths.push_back(doc.ArtBounds(id));
    }
    // The symbol inside <defs> is not drawn by itself, and the <use> with a missing target draws
    // nothing and is no error.
    ASSERT_EQ(paths.size(), 3u);  // top first: the symbol's rect, the used rect, the rect
    EXPECT_DOUBLE_EQ(paths[0].left, 50);
    // Document heights run up from the bottom of the page: the translation puts the rect's top at
    // y = 5, and 100 - 5 = 95. For the used rect, y is 1 + 20 = 21, giving 79, and its left side
    // is 1 + 10 = 11.
    EXPECT_DOUBLE_EQ(paths[0].top, 95);
    EXPECT_DOUBLE_EQ(paths[1].left, 11);
    EXPECT_DOUBLE_EQ(paths[1].top, 79);
    EXPECT_DOUBLE_EQ(paths[2].left, 1);
}

// Where two elements share an id, <use> draws the first in document order,
// however deep it lies.
TEST(SvgUse, TheFirstElementOfAnIdIsDrawn) {
    const std::string text =
        R"~(<svg xmlns="http://www.w3.org/2000/svg" width="100pt" height="100pt" viewBox="0 0 100 100">
      <g><g><rect id="a" x="1" y="1" width="4" height="4"/></g></g>
      <rect id="a" x="7" y="1" width="4" height="4"/>
      <use href="#a" x="10"/>
    </svg>)~";
    standin::Document doc;
    std::string error;
    ASSERT_TRUE(standin::ReadSvg(text, &doc, &error)) << error;
    std::vector<double> lefts;
    for (standin::ArtId id : doc.AllArt()) {
        if (doc.GetArt(id)->type == standin::ArtType::Path) lefts.push_back(doc.ArtBounds(id).left);
    }
    // 11 is the nested rect's 1 plus 10. Had the second rect been the target, the copy would stand
    // at 17.
    EXPECT_EQ(lefts, (std::vector<double>{11, 7, 1}));  // top first: the drawn copy, then the two rects
}

}  // namespace

namespace {

// Plug-in and symbol art, text and legacy text as the expansion steps meet them.
TEST_F(ArtModelTest, ExpansionReplacesPluginSymbolAndTextArt) {
    const std::string text = R"~(<svg xmlns="http://www.w3.org/2000/svg" xmlns:plexant="urn:plexant:document"
        width="100pt" height="100pt" viewBox="0 0 100 100">
      <g plexant:kind="plugin"><rect width="2" height="2"/></g>
      <g plexant:kind="symbol"><rect x="5" width="2" height="2"/><rect x="9" width="2" height="2"/></g>
      <text plexant:kind="legacy-text">Old</text>
      <g plexant:clip="1"><rect width="50" height="50"/></g>
    </svg>)~";
    std::string error;
    // Replaces the drawing that SetUp loaded, so the suites now work on these four elements.
    ASSERT_TRUE(standin::ReadSvg(text, &standin::CurrentDocument(), &error)) << error;
    const auto top = Children(Root(Layer(0)));  // clip group, legacy text, symbol, plug-in art
    ASSERT_EQ(top.size(), 4u);
    EXPECT_EQ(Type(top[1]), kLegacyTextArt);
    EXPECT_EQ(Type(top[2]), kSymbolArt);
    EXPECT_EQ(Type(top[3]), kPluginArt);

    const auto* group = Acquire<AIGroupSuite>();
    bool clipped = false;
    ASSERT_EQ(group->GetGroupClipped(top[0], &clipped), kNoError);
    EXPECT_TRUE(clipped);

    const auto* expand = Acquire<AIExpandSuite>();
    // Symbols are missing from the flags, so the call succeeds and the instance keeps its handle.
    ASSERT_EQ(expand->Expand(top[2], kExpandPluginArt, 255), kNoError);  // not asked for: left alone
    EXPECT_TRUE(art->ValidArt(top[2]));
    ASSERT_EQ(expand->Expand(top[3], kExpandPluginArt | kExpandSymbolInstances, 255), kNoError);
    EXPECT_FALSE(art->ValidArt(top[3]));
    const auto after = Children(Root(Layer(0)));
    // Still four: a group has taken the place of the plug-in art at the bottom and holds the one
    // rect that was in it.
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(Type(after[3]), kGroupArt);
    EXPECT_EQ(Children(after[3]).size(), 1u);

    ArtHandle result = nullptr;
    // Works differently from Expand: the content comes back as a new group and nothing is
    // replaced. The layer therefore has one more child from here on.
    ASSERT_EQ(Acquire<AISymbolSuite>()->BreakLinkToSymbol(top[2], &result), kNoError);
    EXPECT_EQ(Type(result), kGroupArt);
    EXPECT_EQ(Children(result).size(), 2u);
    EXPECT_EQ(Children(Root(Layer(0)))[2], result);  // placed above the instance, which stays
    EXPECT_TRUE(art->ValidArt(top[2]));

    ArtHandle frame = nullptr, outline = nullptr;
    ASSERT_EQ(Acquire<AILegacyTextConversionSuite>()->ConvertToNative(top[1], &frame), kNoError);
    // The conversion uses up the legacy text, so only the handle in `frame` may be used from here.
    EXPECT_FALSE(art->ValidArt(top[1]));
    EXPECT_EQ(Type(frame), kTextArt);
    ASSERT_EQ(Acquire<AITextFrameSuite>()->CreateOutline(frame, &outline), kNoError);
    EXPECT_EQ(Type(outline), kGroupArt);
    // The outline is a group and no longer text, so it cannot be outlined a second time.
    EXPECT_EQ(Acquire<AITextFrameSuite>()->CreateOutline(outline, &outline), kBadParameterError);
}

}  // namespace
