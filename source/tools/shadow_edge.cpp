// Shadow and edge: the shared selection step, the removal of tagged result
// groups and the Shadow Remove command.
#include "tools/shadow_edge.h"

#include <vector>

#include "shell/art_access.h"
#include "shell/art_sets.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/suites.h"
#include "tools/artwork_commands.h"

namespace plexant {
namespace {

constexpr int32_t kNothingToRemoveCaution = 28;

bool InsidePluginArt(hostsdk::ArtHandle art) {
    for (hostsdk::ArtHandle up = ParentOf(art); up != nullptr; up = ParentOf(up))
        if (ArtTypeOf(up) == hostsdk::kPluginArt) return true;
    return false;
}

}  // namespace

int32_t DeselectPluginArtInternals() {
    return CatchErrors([] {
        for (hostsdk::ArtHandle art : SelectedArt())
            if (InsidePluginArt(art)) RaiseIfError(sAIArt->SetArtUserAttr(art, hostsdk::kArtSelected, 0));
    });
}

int32_t RemoveTaggedArt(const char* tag, int32_t caution) {
    const int32_t code = CatchErrors([&] {
        int32_t disposed = 0;
        for (hostsdk::ArtHandle art : SelectedArt()) {
            if (!sAIArt->ValidArt(art) || !ArtHasTag(art, tag)) continue;
            if (ArtTypeOf(art) == hostsdk::kGroupArt) {
                for (hostsdk::ArtHandle child = FirstChildOf(art); child != nullptr; child = FirstChildOf(art))
                    RaiseIfError(sAIArt->ReorderArt(child, hostsdk::kPlaceAbove, art));
            }
            RaiseIfError(sAIArt->DisposeArt(art));
            ++disposed;
        }
        if (disposed == 0) {
            ShowCaution(caution);
            RaiseIfError(UserCanceled);
        }
        RaiseIfError(NotifySelectionChanged());
    });
    if (code != 0) {
        ReportUnlessCanceled(code);
        sAIUndo->UndoChanges();
    }
    return code;
}

int32_t ShadowRemoveCommand() { return RemoveTaggedArt(kShadowTag, kNothingToRemoveCaution); }

}  // namespace plexant
