// ShellOpen and the link items: what the desktop's opener may be handed, and
// the failure messages that name what could not be opened.
#include "shell/links.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "os/shell_open.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/suites.h"
#include "shell/text_format.h"

namespace plexant {
namespace {

constexpr int32_t kLinkTextSize = 301;  // at most 300 bytes of the item's text
constexpr int32_t kBackgroundColour = 5;

bool IsWebAddress(std::string_view target) {
    return target.starts_with("http://") || target.starts_with("https://");
}

// The localised message of `key` with what could not be opened (or started)
// and the system's text for the errno, in the user's language.
void ShowOpenFailure(const char* key, const char* what, int error) {
    ShowErrorAlert(FormatLocalized(Localize(key), what, SystemErrorText(error).c_str()).c_str());
}

// Only what the opener can take for a file or an address, never an option.
int CheckOpenTarget(const char* target) {
    if (target == nullptr || *target == '\0') return EINVAL;
    if (IsWebAddress(target)) return 0;
    if (target[0] != '/') return EINVAL;
    struct stat info;
    return stat(target, &info) == 0 ? 0 : errno;
}

}  // namespace

int32_t ShellOpen(const char* file, const char* parameters) {
    if (const int error = CheckOpenTarget(file); error != 0) {
        ShowOpenFailure("<kOpenFailedMsg>", file != nullptr ? file : "", error);
        return UserCanceled;
    }
    if (const int error = SpawnOpener(file, parameters); error != 0) {
        ShowOpenFailure("<kOpenerFailedMsg>", OpenerProgram(), error);
        return UserCanceled;
    }
    return 0;
}

void DrawFirmwareLink(hostsdk::ItemRef item, hostsdk::DrawerRef drawer) noexcept {
    hostsdk::DialogRect area;
    sADMDrawer->DrawerGetBoundsRect(drawer, &area);
    sADMDrawer->DrawerSetColour(drawer, kBackgroundColour);
    sADMDrawer->DrawerFillRect(drawer, &area);
    if (!sADMItem->ItemIsVisible(item)) return;
    char text[kLinkTextSize];
    sADMItem->ItemGetText(item, text, sizeof text);
    const hostsdk::DialogRGB blue{0, 0, 0xFFFF};
    sADMDrawer->DrawerSetRGBColour(drawer, &blue);
    const hostsdk::DialogPoint topLeft{area.left, area.top};
    sADMDrawer->DrawerDrawTextAt(drawer, text, &topLeft);
    const int32_t width = sADMDrawer->DrawerGetTextWidth(drawer, text);
    const hostsdk::DialogPoint from{area.left, area.bottom - 1}, to{area.left + width, area.bottom - 1};
    sADMDrawer->DrawerDrawLine(drawer, &from, &to);
}

// Opens the clicked item's own text: the link procedures serve several
// dialogs, whose other items differ. The text comes from the language file,
// so only a web address is opened, never a local program or document.
void OpenFirmwareLink(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept {
    sADMItem->ItemDefaultNotify(item, notifier);
    if (!sADMNotifier->NotifierIsType(notifier, hostsdk::kUserChangedNotifier)) return;
    char text[kLinkTextSize];
    sADMItem->ItemGetText(item, text, sizeof text);
    if (!IsWebAddress(text)) {
        ShowOpenFailure("<kOpenFailedMsg>", text, EINVAL);
        return;
    }
    ReportUnlessCanceled(ShellOpen(text, nullptr));
}

}  // namespace plexant
