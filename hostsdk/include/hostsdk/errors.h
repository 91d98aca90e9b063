// Result codes of host calls. 0 is success; the host's own failures are
// four-character codes.
#pragma once
#include <cstdint>

#include "hostsdk/fourcc.h"

namespace hostsdk {

using HostError = int32_t;

constexpr HostError kNoError = 0;
constexpr HostError kSuiteNotFoundError = FourCC("S!Fd");  // acquire of an unknown suite or version
constexpr HostError kBadParameterError = FourCC("Parm");   // null or invalid argument
constexpr HostError kNotAcquiredError = FourCC("!Acq");    // release of a suite not held
constexpr HostError kCanceledError = FourCC("STOP");       // the user stopped the operation
constexpr HostError kNoDocumentError = FourCC("DOC?");
constexpr HostError kTagNotFoundError = FourCC("TGNF");
constexpr HostError kTooManySegmentsError = FourCC("SGEM");
constexpr HostError kOutOfMemoryError = FourCC("!MEM");
constexpr HostError kMemoryHuhError = FourCC("DHUH");      // the host's other out-of-memory code
constexpr HostError kMenuGroupMissingError = FourCC(">MIT");
constexpr HostError kBadBlockError = FourCC("!Blk");       // free or resize of a block that is not live
constexpr HostError kActionNotFoundError = FourCC("ACT?");  // no plug-in serves the action
constexpr HostError kNothingToUndoError = FourCC("UND0");
constexpr HostError kCantWriteFileError = FourCC("!Wrt");  // a file the host writes could not be written

}  // namespace hostsdk
