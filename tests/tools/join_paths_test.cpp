// Join paths: which open paths are closed or joined, the anchors and handles
// that result, the dialog, and the roll-back of host failures.
#include "tools/join_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "art/art_access.h"
#include "shell/errors.h"
#include "support/document_fixture.h"
#include "support/progress_display.h"
#include "tools/artwork_commands.h"
#include "tools/join_path_dialog.h"

namespace plexant::testing {
namespace {

constexpr double kPageHeight = 400;  // document v = page height - SVG y

class JoinTest : public DocumentTest {
protected:
    // The paths on one layer, selected.
    void Prepare(const std::string& content) {
        DocumentTest::Prepare(R"(<g inkscape:groupmode="layer" inkscape:label="Art">)" + content + "</g>");
    }
    // An SVG point "x,y" of a document point.
    static std::string At(hostsdk::RealPoint p) {
        char text[64];
        std::snprintf(text, sizeof text, "%g,%g", p.h, kPageHeight - p.v);
        return text;
    }
    // Every path of the layer, top first: its anchors in SVG coordinates and
    // " Z" when closed; "other art" for the rest.
    std::string Paths() {
        std::string text;
        for (hostsdk::ArtHandle art : Children(Root(Layer(0)))) {
            if (!text.empty()) text += " | ";
            if (Type(art) != hostsdk::kPathArt) {
                text += "other art";
                continue;
            }
            std::string anchors;
            for (const hostsdk::PathSegment& s : SegmentsOf(art)) anchors += (anchors.empty() ? "" : " ") + At(s.p);
            text += anchors + (IsPathClosed(art) ? " Z" : "");
        }
        return text;
    }
};

// The host lists the selection top first and the loop runs from its end, so
// the path written first in each fixture is the one the others join onto.
TEST_F(JoinTest, OpenPathsCloseAndJoinWhereTheirEndsMeet) {
    const float range = 0.5f;
    // clang-format off
    struct Case {
        const char* name;
        const char* content;
        float range;
        const char* paths;
    } cases[] = {
        {"ends exactly the range apart", R"(<path d="M0,0 L10,0 L10,10 L0,0.5" fill="none" stroke="#000"/>)", range,
         "0,0 10,0 10,10 Z"},
        {"ends one float step farther", R"(<path d="M0,0 L10,0 L10,10 L0,0.5" fill="none" stroke="#000"/>)",
         std::nextafter(range, 0.0f), "0,0 10,0 10,10 0,0.5"},
        {"one anchor, a closed path and text",
         R"(<path d="M5,5" stroke="#000"/><path d="M0,0 L10,0 L10,10 Z" stroke="#000"/><text x="50" y="50">A</text>)",
         range, "other art | 0,0 10,0 10,10 Z | 5,5"},
        {"B reversed in front", R"(<path d="M10,10 L20,10" stroke="#000"/><path d="M10,10.25 L10,30" stroke="#000"/>)",
         range, "10,30 10,10 20,10"},
        {"B in front", R"(<path d="M10,10 L20,10" stroke="#000"/><path d="M10,30 L10,10.25" stroke="#000"/>)", range,
         "10,30 10,10 20,10"},
        {"B behind", R"(<path d="M10,10 L20,10" stroke="#000"/><path d="M20,10.25 L20,30" stroke="#000"/>)", range,
         "10,10 20,10 20,30"},
        {"B reversed behind", R"(<path d="M10,10 L20,10" stroke="#000"/><path d="M20,30 L20,10.25" stroke="#000"/>)",
         range, "10,10 20,10 20,30"},
        {"three pieces of a rectangle",
         R"(<path d="M0,0 L40,0 L40,20" stroke="#000"/><path d="M40,20.25 L0,20" stroke="#000"/>
            <path d="M0,20.25 L0,0.25" stroke="#000"/>)",
         range, "0,20.25 0,0 40,0 40,20 Z"},  // the last anchor merged into the first
        {"meeting at both ends", R"(<path d="M0,0 L20,0 L20,20" stroke="#000"/><path d="M0,0 L0,20 L20,20" stroke="#000"/>)",
         range, "20,20 0,20 0,0 20,0 Z"},
        {"the first pairing wins over a closer one",
         R"(<path d="M0,0 L0.5,0" stroke="#000"/><path d="M0.45,0.1 L0.45,20" stroke="#000"/>)", range,
         "0.45,20 0,0 0.5,0"},
        {"a short line stays a line", R"(<path d="M0,0 L0.3,0" stroke="#000"/>)", range, "0,0 0.3,0"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare(c.content);
        gSettings->joinPathErrRange = c.range;
        ASSERT_EQ(JoinSelectedPaths(), 0);
        EXPECT_EQ(Paths(), c.paths);
    }
}

// The direction handles at a joint: A's anchor stays, B's handle moves with it.
TEST_F(JoinTest, TheHandlesAtAJointMoveWithTheAnchor) {
    struct Case {
        const char* name;
        const char* second;
        int16_t joint;  // A's segment at the joint after the join
        bool out;       // its outgoing handle, else its incoming one
        const char* handle;
    } cases[] = {
        {"B reversed in front", "M10,10.25 C15,10.25 20,30 10,30", 1, false, "15,10"},
        {"B in front", "M10,30 C20,30 15,10.25 10,10.25", 1, false, "15,10"},
        {"B behind", "M20,10.25 C25,10.25 30,30 20,30", 1, true, "25,10"},
        {"B reversed behind", "M20,30 C30,30 25,10.25 20,10.25", 1, true, "25,10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare(std::string(R"(<path d="M10,10 L20,10" stroke="#000"/><path d=")") + c.second + R"(" stroke="#000"/>)");
        gSettings->joinPathErrRange = 0.5f;
        ASSERT_EQ(JoinSelectedPaths(), 0);
        const std::vector<hostsdk::ArtHandle> paths = Children(Root(Layer(0)));
        ASSERT_EQ(paths.size(), 1u);
        const std::vector<hostsdk::PathSegment> segments = SegmentsOf(paths[0]);
        ASSERT_EQ(segments.size(), 3u);
        const hostsdk::PathSegment& joint = segments[static_cast<size_t>(c.joint)];
        EXPECT_EQ(At(joint.p), c.out ? "20,10" : "10,10");
        EXPECT_EQ(At(c.out ? joint.out : joint.in), c.handle);
    }
}

TEST_F(JoinTest, ACancelledProgressKeepsTheJoinsSoFar) {
    // Two separate pairs; the loop is stopped after its first step, which joined the first pair.
    Prepare(R"(<path d="M0,0 L10,0" stroke="#000"/><path d="M10,0 L10,10" stroke="#000"/>
               <path d="M100,0 L110,0" stroke="#000"/><path d="M110,0 L110,10" stroke="#000"/>)");
    gSettings->joinPathErrRange = 0.5f;
    CancelProgressAfter(2);
    EXPECT_EQ(JoinSelectedPaths(), 0);
    CancelProgressAfter(0);
    EXPECT_EQ(Paths(), "110,0 110,10 | 100,0 110,0 | 0,0 10,0 10,10");
}

TEST_F(JoinTest, HostFailuresUndoEveryJoin) {
    size_t runs = 0;
    SweepHostFailures({"AI Path Suite.InsertPathSegments", "AI Path Suite.SetPathSegments",
                       "AI Path Suite.DeletePathSegments", "AI Art Suite.DisposeArt"},
                      [&] {
                          Prepare(R"(<path d="M0,0 L40,0 L40,20" stroke="#000"/><path d="M40,20 L0,20" stroke="#000"/>
                                     <path d="M0,20 L0,0" stroke="#000"/>)");
                          gSettings->joinPathErrRange = 0.5f;
                          standin::ClearAlerts();
                          runs = standin::DialogRuns().size();
                      },
                      [] { return JoinSelectedPaths(); },
                      [&] {
                          ExpectUnchanged();
                          EXPECT_GT(standin::Alerts().size() + standin::DialogRuns().size(), runs) << "no error shown";
                      });
}

TEST_F(JoinTest, TheCommandAsksTheToleranceAndStoresIt) {
    constexpr const char* kPieces =
        R"(<path d="M0,0 L40,0 L40,20" stroke="#000"/><path d="M40,20.5 L0,20" stroke="#000"/>
                                       <path d="M0,20.5 L0,0.5" stroke="#000"/>)";
    // Cancel: nothing joined, the tolerance kept.
    Prepare(kPieces);
    const float before = gSettings->joinPathErrRange;
    Queue(R"("Plexant Join Path Dialog" set 4 "0.2 mm")");
    Queue(R"("Plexant Join Path Dialog" click 2)");
    EXPECT_EQ(JoinPathsCommand(), UserCanceled);
    ExpectUnchanged();
    EXPECT_EQ(gSettings->joinPathErrRange, before);

    // OK with 0.2 mm: the half-point gaps close.
    Prepare(kPieces);
    Queue(R"("Plexant Join Path Dialog" set 4 "0.2 mm")");
    Queue(R"("Plexant Join Path Dialog" click 1)");
    EXPECT_EQ(JoinPathsCommand(), 0);
    EXPECT_EQ(Paths(), "0,20.5 0,0 40,0 40,20 Z");
    EXPECT_NEAR(gSettings->joinPathErrRange, 0.2 * 72 / 25.4, 1e-4);
    const standin::PreferenceValue* stored = standin::FindPreference("Plexant51", "JoinPathErrRange");
    ASSERT_NE(stored, nullptr);
    EXPECT_NEAR(stored->realValue, 0.2 * 72 / 25.4, 1e-4);

    // Nothing selected: the caution and no dialog.
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art"><path d="M0,0 L1,0" stroke="#000"/></g>)");
    ClearCautions();
    const size_t runs = standin::DialogRuns().size();
    EXPECT_EQ(JoinPathsCommand(), UserCanceled);
    EXPECT_TRUE(NoticeShown("<kPathNotSelectMsg2>"));
    for (size_t i = runs; i < standin::DialogRuns().size(); ++i)
        EXPECT_NE(standin::DialogRuns()[i].name, kJoinPathDialogName);
}

// A tolerance typed beyond the edit's limits joins and is stored as the
// limit, 5 mm as 1 mm (the half-point gaps close); no number keeps the
// tolerance in use, "abc" the factory 0.05 mm (they stay open).
TEST_F(JoinTest, AToleranceBeyondTheLimitsIsUsedAndStoredAsTheLimit) {
    constexpr const char* kPieces =
        R"(<path d="M0,0 L40,0 L40,20" stroke="#000"/><path d="M40,20.5 L0,20" stroke="#000"/>
                                       <path d="M0,20.5 L0,0.5" stroke="#000"/>)";
    const struct {
        const char* typed;
        double stored;  // mm
        const char* paths;
    } cases[] = {
        {"abc", 0.05, "0,20.5 0,0.5 | 40,20.5 0,20 | 0,0 40,0 40,20"},
        {"5 mm", 1, "0,20.5 0,0 40,0 40,20 Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Prepare(kPieces);
        Queue(std::string(R"("Plexant Join Path Dialog" set 4 ")") + c.typed + "\"");
        Queue(R"("Plexant Join Path Dialog" click 1)");
        EXPECT_EQ(JoinPathsCommand(), 0);
        EXPECT_EQ(Paths(), c.paths);
        EXPECT_NEAR(gSettings->joinPathErrRange, c.stored * 72 / 25.4, 1e-5);
        const standin::PreferenceValue* stored = standin::FindPreference("Plexant51", "JoinPathErrRange");
        ASSERT_NE(stored, nullptr);
        EXPECT_NEAR(stored->realValue, c.stored * 72 / 25.4, 1e-5);
    }
}

TEST_F(JoinTest, WithoutDialogsJoinPathsIsNotAvailable) {
    const WithoutDialogManager noDialogs;
    Prepare(R"(<path d="M0,0 L10,0 L10,10 L0,0" stroke="#000"/>)");
    standin::ClearAlerts();
    EXPECT_EQ(JoinPathsCommand(), 0);
    EXPECT_TRUE(NoticeShown("<kNotAvailableMsg>"));
    ExpectUnchanged();
}

}  // namespace
}  // namespace plexant::testing
