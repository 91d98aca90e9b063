// The hot-folder output command: the document's layers readied so that what
// the user sees is what is exported, the output dialog, and the document
// and its layers taken back afterwards.
#pragma once
#include <cstdint>

namespace plexant {

// The menu command; reports its own failures. FunctionNotSupport for a
// model that is not a printer/cutter, NoDataError2 when no visible layer
// has art.
int32_t RunRipOutput();

}  // namespace plexant
