// The About dialog.
#pragma once

namespace plexant {

void ShowAboutDialog();

}  // namespace plexant
