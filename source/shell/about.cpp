// The About dialog. Its layout is not built yet: nothing is shown.
#include "shell/about.h"

namespace plexant {

void ShowAboutDialog() {}

}  // namespace plexant
