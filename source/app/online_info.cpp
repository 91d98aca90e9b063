// The online information check. Not part of this build yet: it does nothing,
// as it runs unasked when a document opens.
#include "app/online_info.h"

namespace plexant {

int32_t CheckOnlineInfo() { return 0; }

}  // namespace plexant
