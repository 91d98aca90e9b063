// The hot-folder output command. Every change it makes, and the export's,
// is undone at the end; each top-level layer then gets its five saved
// states back, a layer the undo did not bring back being skipped.
#include "ripexport/rip_output.h"

#include <vector>

#include "art/art_access.h"
#include "art/art_sets.h"
#include "art/selection_preparation.h"
#include "ripexport/rip_export.h"
#include "ripexport/rip_layer_table.h"
#include "ripexport/rip_output_dialog.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/model_capabilities.h"
#include "shell/not_available.h"
#include "shell/suites.h"

namespace plexant {

int32_t RunRipOutput() {
    if (!HaveDialogs()) return ShowNotAvailable();
    gRipLayerTable = RipLayerTable{};
    std::vector<RipLayerState> states;
    hostsdk::ArtSetHandle selection = nullptr;
    bool dialogRan = false, reported = false;
    const int32_t code = CatchErrors([&] {
        if (IsPrintAndCutModel() == 0) RaiseIfError(FunctionNotSupport);
        int32_t selected = 0;
        RaiseIfError(GetSelectedArtSet(&selection, &selected));
        RaiseIfError(sAILayer->GetCurrentLayer(&gRipLayerTable.currentLayer));
        states = SaveRipLayerStates();
        bool withArt = false;
        for (size_t i = states.size(); i-- > 0;) {
            const hostsdk::LayerHandle layer = states[i].layer;
            RaiseIfError(PrepareRipLayer(layer));
            if (!IsDocumentLayer(layer)) continue;  // a hidden layer, deleted for the time of the command
            RaiseIfError(MarkSubLayersPrinted(layer));
            if (!withArt && states[i].visible && FirstChildOf(LayerGroupOf(layer)) != nullptr) withArt = true;
        }
        if (!withArt) RaiseIfError(NoDataError2);
        RaiseIfError(ConvertTextToOutlines(0));
        int32_t ended = 0;
        const int32_t init = RunRipOutputDialog(&ended);
        dialogRan = true;
        // The dialog reported its own failure.
        reported = init != 0;
        RaiseIfError(init);
    });
    if (dialogRan) UpdateHotFolderHistory();
    const hostsdk::LayerHandle current = gRipLayerTable.currentLayer;
    gRipLayerTable = RipLayerTable{};
    if (current != nullptr && IsDocumentLayer(current)) (void)sAILayer->SetCurrentLayer(current);
    (void)sAIUndo->UndoChanges();
    if (code == 0) {
        (void)NotifySelectionChanged();
        (void)DeselectAll();
        if (selection != nullptr) (void)SelectArtInSet(selection);
    } else if (!reported) {
        ReportUnlessCanceled(code);
    }
    RestoreRipLayerStates(states);
    (void)DisposeArtSet(&selection);
    return code;
}

}  // namespace plexant
