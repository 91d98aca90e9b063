// The dialog-manager suites: the host supplies them in the builds for hosts 8
// to 15, the plug-in's own emulation in the builds for hosts 16 to 19.
#pragma once
#include <cstddef>
#include <cstdint>

#include "hostsdk/errors.h"
#include "hostsdk/handles.h"
#include "hostsdk/suite_record.h"
#include "hostsdk/types.h"

namespace hostsdk {

using DialogInitProc = HostError (*)(DialogRef dialog);

struct ADMBasicSuite {
    HOSTSDK_SUITE("ADM Basic Suite", 5);
    void (*ErrorAlert)(const char* text);
    void (*MessageAlert)(const char* text);
    bool (*QuestionAlert)(const char* text);  // OK/Cancel; true for OK
};
struct ADMDialogGroupSuite { HOSTSDK_SUITE("ADM Dialog Group Suite", 1); };
struct ADMDialogSuite {
    HOSTSDK_SUITE("ADM Dialog Suite", 3);
    // Runs a modal dialog; returns the id of the item that ended it.
    int32_t (*Modal)(PluginRef owner, const char* name, int32_t resourceId, int32_t style,
                     DialogInitProc init, void* userData, int32_t options);
    void* (*GetUserData)(DialogRef dialog);
};
struct ADMDrawerSuite { HOSTSDK_SUITE("ADM Drawer Suite", 7); };
struct ADMEntrySuite { HOSTSDK_SUITE("ADM Entry Suite", 2); };
struct ADMHostSuite { HOSTSDK_SUITE("ADM Host Suite", 6); };
struct ADMIconSuite { HOSTSDK_SUITE("ADM Icon Suite", 1); };
struct ADMImageSuite { HOSTSDK_SUITE("ADM Image Suite", 1); };
struct ADMItemSuite { HOSTSDK_SUITE("ADM Item Suite", 4); };
struct ADMListSuite { HOSTSDK_SUITE("ADM List Suite", 1); };
struct ADMNotifierSuite { HOSTSDK_SUITE("ADM Notifier Suite", 1); };
struct ADMTrackerSuite { HOSTSDK_SUITE("ADM Tracker Suite", 2); };

}  // namespace hostsdk
