// The shadow tool's shared parts: art inside plug-in objects is never taken
// out of them, and Shadow Remove takes a tagged result apart.
#include "tools/shadow_edge.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/art_sets.h"
#include "shell/errors.h"
#include "support/document_fixture.h"
#include "tools/artwork_commands.h"

namespace plexant::testing {
namespace {

using hostsdk::ArtHandle;

class ShadowEdgeTest : public DocumentTest {};

TEST_F(ShadowEdgeTest, ArtAtAnyDepthInsidePluginArtIsDeselected) {
    // A member of a plug-in object at depth 1, 2 and 3, each selected, beside a plain selected square.
    const std::string rect = R"(<rect width="5" height="5" plexant:selected="1"/>)";
    const std::string members[] = {rect, "<g>" + rect + "</g>", "<g><g>" + rect + "</g></g>"};
    for (const std::string& member : members) {
        SCOPED_TRACE(member);
        Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art"><g plexant:kind="plugin">)" + member +
             R"(</g><rect x="50" width="5" height="5" plexant:selected="1"/></g>)");
        ASSERT_EQ(DeselectPluginArtInternals(), 0);
        const std::vector<ArtHandle> selected = SelectedArt();
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_EQ(Left(selected[0]), 50.0f);
    }
}

TEST_F(ShadowEdgeTest, ShadowRemoveUngroupsTheResultAndNeedsTaggedArt) {
    // A result group: two tagged shapes under the user's art and a nested user group.
    Prepare(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
        <g><plexant:tag name="OrventoPlexantShadowTag" value=""/>
          <rect x="5" width="10" height="10"><plexant:tag name="OrventoPlexantShadowTag" value=""/></rect>
          <rect x="6" width="10" height="10"><plexant:tag name="OrventoPlexantShadowTag" value=""/></rect>
          <rect x="20" width="10" height="10" fill="#ff0000"/>
          <g><rect x="40" width="10" height="10"/><rect x="60" width="10" height="10"/></g></g></g>)");
    ASSERT_EQ(ShadowRemoveCommand(), 0);
    const std::vector<ArtHandle> left = Children(Root(Layer(0)));
    ASSERT_EQ(left.size(), 2u);
    // In their order from the top: the nested group (intact), then the square.
    EXPECT_EQ(Type(left[0]), hostsdk::kGroupArt);
    EXPECT_EQ(Children(left[0]).size(), 2u);
    EXPECT_EQ(Left(left[1]), 20.0f);

    SelectAllInTransaction();
    ClearCautions();
    EXPECT_EQ(ShadowRemoveCommand(), UserCanceled);
    EXPECT_TRUE(NoticeShown("<kShadowRemoveCautionMsg>"));
    ExpectUnchanged();
}

}  // namespace
}  // namespace plexant::testing
