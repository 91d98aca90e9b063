// Start-up, message routing and shut-down of the user interface.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

// Major host versions below this one are not served.
constexpr float kOldestHostMajorVersion = 14.0f;

// The program's version text, stored under "VersionNumber"; a stored text
// that differs brings the first-run set-up back.
constexpr const char* kProgramVersion = "5.1.0";

// The menu items' slots in SettingsBlock::menuItems.
enum MenuSlot : int {
    kAboutSlot = 0,
    kSetupSlot = 1,
    kPlotSlot = 2,
    kSelectPlotSlot = 3,
    kFilterOverlapSlot = 4,
    kFilterTrappingSlot = 5,
    kMakeTomboSlot = 6,
    kOutlineSlot = 7,
    kJoinPathSlot = 8,
    kLauncherSlot = 9,
    kWeedToolSlot = 10,
    kWeedRemoveSlot = 11,
    kShadowSlot = 12,
    kShadowRemoveSlot = 13,
    kFilePlotSlot = 14,
    kDyelaneOutputSlot = 15,
    kMoveToCutLayerSlot = 16,
};

// The dialogs the shell opens itself.
constexpr const char* kIntroDialogName = "Plexant Intro Dialog";
constexpr int32_t kIntroDialogResource = 16076;
constexpr const char* kSetupDialogName = "Plexant Setting Dialog";
constexpr int32_t kSetupDialogResource = 16003;
constexpr intptr_t kSetupDialogAllTabs = 31;  // user data: all five tabs

int32_t StartPlugin(hostsdk::MessageData* message);
int32_t DispatchPluginMessage(const char* caller, const char* selector, hostsdk::MessageData* message);
int32_t AddMenus(hostsdk::MessageData* message);
int32_t AddTools(hostsdk::MessageData* message);
int32_t AddAnnotators(hostsdk::MessageData* message);
// Run the command of the chosen item; always 0 (commands report their own errors).
int32_t GoMenuItem(hostsdk::MenuMessage* message);
// Sets the launcher item's check mark; always 0.
int32_t UpdateLauncherMenuItem(hostsdk::MenuMessage* message);
void ShutdownUserInterface();

// The operating-system version as a small code: 5 up to major 4, 6 for 5.0,
// 7 for 5.1, 8 for 6.0, 9 for any later major 6 or higher, 0 otherwise.
int16_t GetOsVersionCode();

// The widget application of the builds for newer hosts, in one global slot.
// Kept as part of start-up's interface; nothing calls them yet, since the
// dialog manager makes and keeps its widget application itself (StartWidgetApp).
void SetWidgetApp(void* application);
void* GetWidgetApp();

}  // namespace plexant
