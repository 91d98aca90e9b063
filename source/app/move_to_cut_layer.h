// Moving the selected art to a new numbered cut layer.
#pragma once
#include <cstdint>

namespace plexant {

int32_t MoveToCutLayer();

}  // namespace plexant
