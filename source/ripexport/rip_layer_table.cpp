// The layer table of the hot-folder output.
#include "ripexport/rip_layer_table.h"

#include "shell/error_frames.h"
#include "shell/suites.h"

namespace plexant {

RipLayerTable gRipLayerTable;

int32_t MarkSubLayersPrinted(hostsdk::LayerHandle layer) {
    return CatchErrors([layer] {
        hostsdk::LayerHandle child = nullptr;
        RaiseIfError(sAILayer->GetLayerFirstChild(layer, &child));
        while (child != nullptr) {
            RaiseIfError(sAILayer->SetLayerPrintable(child, true));
            RaiseIfError(MarkSubLayersPrinted(child));
            RaiseIfError(sAILayer->GetNextLayer(child, &child));
        }
    });
}

}  // namespace plexant
