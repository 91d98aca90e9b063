// Moving the selected art to a new numbered cut layer at the bottom of the
// document, for print-and-cut work where the cut shapes need a layer of
// their own.
#include "app/move_to_cut_layer.h"

#include "art/art_access.h"
#include "art/art_sets.h"
#include "art/selection_preparation.h"
#include "hostsdk/hostsdk.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {
namespace {

constexpr size_t kCutLayerBaseWidth = 256;

}  // namespace

int32_t MoveToCutLayer() {
    const int32_t code = CatchErrors([&] {
        const ScopedArtSet set = ScopedArtSet::New();
        const hostsdk::MatchingArtSpec selected{hostsdk::kAnyArt, hostsdk::kArtSelected, hostsdk::kArtSelected};
        RaiseIfError(sAIArtSet->MatchingArtSet(&selected, 1, set.get()));
        int32_t count = 0;
        RaiseIfError(sAIArtSet->CountArtSet(set.get(), &count));
        if (count == 0) {
            ShowCaution(kNothingSelectedCaution);
            RaiseIfError(UserCanceled);
        }
        if (gSettings->moveToCutLayerCaution != 0) {
            bool showAgain = true;
            const bool ok = AskCautionWithDontShow(kMoveToCutLayerCaution, &showAgain, true);
            gSettings->moveToCutLayerCaution = showAgain ? 1 : 0;
            StoreSetting("MoveToCutLayerCaution");
            if (!ok) RaiseIfError(UserCanceled);
        }

        char base[kCutLayerBaseWidth];
        CopyLocalized(base, sizeof base, "<kCutLayerName>");
        hostsdk::LayerHandle layer = nullptr;
        RaiseIfError(NewNumberedLayer(base, 0, &layer));
        const hostsdk::ArtHandle top = LayerGroupOf(layer);

        // The set lists groups before their members: art inside a group that
        // moved whole already lies on the new layer and is left there.
        for (int32_t i = 0; i < count; ++i) {
            hostsdk::ArtHandle art = nullptr;
            RaiseIfError(sAIArtSet->IndexArtSet(set.get(), i, &art));
            if (!sAIArt->ValidArt(art)) continue;
            if (ParentOf(art) == nullptr) continue;
            if (LayerOf(art) == layer) continue;
            const int16_t type = ArtTypeOf(art);
            if (type == hostsdk::kGroupArt || type == hostsdk::kCompoundPathArt) {
                // Its selected members move on their own.
                if (UserAttrOf(art, hostsdk::kArtFullySelected) == 0) continue;
            }
            RaiseIfError(sAIArt->ReorderArt(art, hostsdk::kPlaceInsideOnBottom, top));
        }
    });
    ReportUnlessCanceled(code);
    return code;
}

}  // namespace plexant
