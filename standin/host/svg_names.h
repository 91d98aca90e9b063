// The project's own XML namespace in SVG files: layer markers, layer flags,
// user attributes, tags and colour kinds the plain SVG cannot hold.
#pragma once
#include <string>

namespace standin {

inline constexpr const char* kOwnNamespace = "urn:plexant:document";
inline constexpr const char* kOwnPrefix = "plexant";

inline std::string OwnName(const char* local) { return std::string(kOwnPrefix) + ":" + local; }

}  // namespace standin
