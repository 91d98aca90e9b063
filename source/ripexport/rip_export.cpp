// The print-and-cut export.
#include "ripexport/rip_export.h"

namespace plexant {

RipMarkInfo gRipMarkInfo;

}  // namespace plexant
