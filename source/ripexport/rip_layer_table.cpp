// The layer table of the hot-folder output.
#include "ripexport/rip_layer_table.h"

namespace plexant {

RipLayerTable gRipLayerTable;

}  // namespace plexant
