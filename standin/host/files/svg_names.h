// The project's own XML namespace in SVG files: layer markers, layer flags,
// user attributes, tags and colour kinds the plain SVG cannot hold.
#pragma once
#include <string>

namespace standin {

inline constexpr const char* kOwnNamespace = "urn:plexant:document";
inline constexpr const char* kOwnPrefix = "plexant";

inline std::string OwnName(const char* local) { return std::string(kOwnPrefix) + ":" + local; }

// The largest magnitude of a number in a file (pt for coordinates): beyond it
// no drawing's, and later work would overflow. The reader refuses a larger
// one, so the writer writes none.
inline constexpr double kMaxSvgNumber = 1e9;

}  // namespace standin
