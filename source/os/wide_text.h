// Conversion of wide (UTF-32 on this platform) text into the program's
// narrow text, UTF-8, into a buffer that grows to fit.
#pragma once
#include <cstdint>
#include <string>

namespace plexant {

// 0 with the UTF-8 form in out; kBadParameterError (out cleared) when the
// text holds a value that is no Unicode scalar value.
int32_t WideToMultiByte(const wchar_t* wide, std::string* out);

}  // namespace plexant
