// The communication test of the set-up dialog and the USB driver check.
#include "setup/communication_test.h"

#include <cstring>
#include <string>

#include "engine/plotter_ports.h"
#include "engine/plotter_queries.h"
#include "os/system_files.h"
#include "os/user_folders.h"
#include "setup/setup_dialog.h"
#include "shell/dialog_items.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/model_capabilities.h"
#include "shell/plugin_files.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {
namespace {

// Together with PortNotFound and kWinFileNotFound, these two codes count as a port that is not
// there; QuerySerialOrUsb turns all four into PortNotSelectedErr.
constexpr int32_t kWinPathNotFound = 3;
constexpr int32_t kWinBadPathName = 161;
constexpr const char* kDriverFolder = "Orvento Device Driver";
constexpr const char* kDriverInstaller = "setup.exe";

// The settings the test borrows from the dialog, put back when it ends.
struct BorrowedSettings {
    // Every text field has 64 bytes because Copy takes references to char[64]; a settings field of
    // another size would not compile here.
    char plotter[64], command[64], usbPort[64], lanPort[64], ipAddress[64], port[64];
    char baudrate[64], baudrate384[64], datalength[64], parity[64], handshake[64];
    int32_t portType, ipAddressCheck;

    // Has to run before TakeCommunicationValues overwrites gSettings, otherwise it would save the
    // dialog's values instead of the stored ones.
    BorrowedSettings() {
        const SettingsBlock& s = *gSettings;
        Copy(plotter, s.plotter), Copy(command, s.command), Copy(usbPort, s.usbPort), Copy(lanPort, s.lanPort);
        Copy(ipAddress, s.ipAddress), Copy(port, s.port), Copy(baudrate, s.baudrate);
        Copy(baudrate384, s.baudrate384), Copy(datalength, s.datalength), Copy(parity, s.parity);
        Copy(handshake, s.handshake);
        portType = s.portType;
        ipAddressCheck = s.ipAddressCheck;
    }
    ~BorrowedSettings() {
        SettingsBlock& s = *gSettings;
        Copy(s.plotter, plotter), Copy(s.command, command), Copy(s.usbPort, usbPort), Copy(s.lanPort, lanPort);
        Copy(s.ipAddress, ipAddress), Copy(s.port, port), Copy(s.baudrate, baudrate);
        Copy(s.baudrate384, baudrate384), Copy(s.datalength, datalength), Copy(s.parity, parity);
        Copy(s.handshake, handshake);
        s.portType = portType;
        s.ipAddressCheck = ipAddressCheck;
    }
    // A copy would put the settings back a second time, perhaps over newer values.
    BorrowedSettings(const BorrowedSettings&) = delete;
    BorrowedSettings& operator=(const BorrowedSettings&) = delete;

    // Copies all 64 bytes, also those behind the terminator, so the text needs no check and comes
    // back byte for byte.
    static void Copy(char (&to)[64], const char (&from)[64]) { std::memcpy(to, from, sizeof to); }
};

bool IsNoPort(const char* name) { return std::strcmp(name, Localize("<kPortNotFoundMenu>")) == 0; }

// A serial or USB query: a port that is not there is "not selected", so that
// no second set-up dialog opens over this one.
void QuerySerialOrUsb() {
    // The four coordinates are dropped; the query serves as a round trip to the plotter, and its
    // return code is the result of the test.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const int32_t code = QueryCuttingArea(&x1, &y1, &x2, &y2);
    if (code == PortNotFound || code == kWinFileNotFound || code == kWinPathNotFound || code == kWinBadPathName)
        ReportError(PortNotSelectedErr);
    else if (code != 0) ReportError(code);
    else ShowCaution(kCommunicationSucceededCaution);
}

// Checks that a port is chosen before it queries anything. A port type that is neither serial nor
// USB is handled as LAN.
void TestPort() {
    const SettingsBlock& s = *gSettings;
    if (s.portType == SerialPortType) {
        if (IsNoPort(s.port)) return ReportError(SerialPortNotFoundErr);
        return QuerySerialOrUsb();
    }
    if (s.portType == UsbPortType) {
        // The driver comes before the port check, and the test ends here even when the installer
        // was opened; the user starts the test again afterwards.
        if (IsUsbDriverInstalled() == 0) {
            if (AskCaution(kUsbDriverInstallCaution)) ReportUnlessCanceled(RunUsbDriverInstaller());
            return;
        }
        if (IsNoPort(s.usbPort)) return ReportError(USBPortNotFoundErr);
        return QuerySerialOrUsb();
    }
    // With ipAddressCheck set, the address is checked in place of the LAN port's name.
    if (IsNoPort(s.ipAddressCheck != 0 ? s.ipAddress : s.lanPort)) return ReportError(LANPortNotFoundErr);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const int32_t code = QueryCuttingArea(&x1, &y1, &x2, &y2);
    if (code != 0) ShowErrorMessage(code);
    else ShowCaution(kCommunicationSucceededCaution);
}

}  // namespace

void RunCommunicationTest(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept {
    HandleItemNotify(item, notifier, true, [item] {
        if (!AskCaution(kCommunicationTestStartCaution)) return;
        // The order matters: save, take the dialog's values, test. The destructor puts the
        // settings back when the lambda is left, also by an exception.
        const BorrowedSettings saved;
        TakeCommunicationValues(sADMItem->ItemGetDialog(item));
        TestPort();
    });
}

int IsUsbDriverInstalled() {
    std::string system;
    if (!SystemFolder(&system)) return 0;
    const bool newer = UsesNewUsbDriver() != 0;
    std::string folder;
    const char* pattern = nullptr;
    // The version code picks both the folder and the pattern. Code 8 with a newer model, for
    // example, searches DriverStore/FileRepository for "qzusb.*".
    switch (gSettings->osVersionCode) {
        case 6:
        case 7:
            folder = JoinPath(system, "DRVSTORE");
            pattern = newer ? "qzusb_*" : "qzusb20*";
            break;
        case 8:
        case 9:
            folder = JoinPath(system, "DriverStore/FileRepository");
            // The dot keeps the two generations apart: a name starting with "qzusb20" does not
            // match "qzusb.*".
            pattern = newer ? "qzusb.*" : "qzusb20*";
            break;
        // A version code outside 6 to 9 counts as not installed, so a USB test then asks about the
        // installer.
        default: return 0;
    }
    return AnyFileMatches(folder, pattern) ? 1 : 0;
}

// An error raised while finding or opening the installer ends the lambda, and CatchErrors makes it
// the return value.
int32_t RunUsbDriverInstaller() {
    return CatchErrors([] {
        char path[1024];
        const std::string name = JoinPath(kDriverFolder, kDriverInstaller);
        RaiseIfError(FileBesidePlugin(name.c_str(), path, sizeof path));
        RaiseIfError(ShellOpen(path));
    });
}

}  // namespace plexant
