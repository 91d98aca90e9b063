// Geometry the host does on the selection. Each operation opens its own
// catch point; art sets taken for the selection bracket are disposed on
// every path out (KeepSelectionAround).
#include "art/host_art_operations.h"

#include <cstring>

#include "art/art_access.h"
#include "art/art_sets.h"
#include "art/path_geometry.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/settings_block.h"
#include "shell/suites.h"

namespace plexant {
namespace {

using hostsdk::ArtHandle;

// Dialog status the offset action is played with.
constexpr int32_t kActionDialogStatus = 3;

// The thinnest stroke the host's outline command is given (single precision).
constexpr float kThinnestOutlinedStroke = 0.01f;

// The host's outline-stroke command: its menu item by host generation.
#if PLEXANT_HOST_VERSION >= 14
constexpr const char* kOutlineStrokeItem = "OffsetPath v22";
#else
constexpr const char* kOutlineStrokeItem = "OffsetPath2";
#endif

// Four-character keys of the offset action's parameters.
constexpr uint32_t Key(const char (&text)[5]) {
    // Packs the first character into the highest byte, so "ofst" (6F 66 73 74 in hex) becomes
    // 0x6F667374. Going through unsigned char keeps a character above 0x7F from sign-extending
    // over its neighbours.
    return (static_cast<uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(text[3]));
}

// The suite's effects in its order, by operation number.
constexpr hostsdk::PathfinderEffect hostsdk::AIPathfinderSuite::*kEffects[hostsdk::kPathfinderEffectCount] = {
    &hostsdk::AIPathfinderSuite::DoUniteEffect,          &hostsdk::AIPathfinderSuite::DoIntersectEffect,
    &hostsdk::AIPathfinderSuite::DoExcludeEffect,        &hostsdk::AIPathfinderSuite::DoBackMinusFrontEffect,
    &hostsdk::AIPathfinderSuite::DoFrontMinusBackEffect, &hostsdk::AIPathfinderSuite::DoDivideEffect,
    &hostsdk::AIPathfinderSuite::DoOutlineEffect,        &hostsdk::AIPathfinderSuite::DoTrimEffect,
    &hostsdk::AIPathfinderSuite::DoMergeEffect,          &hostsdk::AIPathfinderSuite::DoCropEffect,
    &hostsdk::AIPathfinderSuite::DoHardMixEffect,        &hostsdk::AIPathfinderSuite::DoSoftMixEffect,
    &hostsdk::AIPathfinderSuite::DoTrapEffect,
};

// The effect on the selection inside the selection bracket.
int32_t RunBracketed(int32_t operation) {
    return CatchErrors([operation] {
        // The failure crosses two boundaries: the inner raise ends the bracketed body,
        // WithSelectionKept returns it as a code, and the outer raise hands that code to
        // CatchErrors, which returns it to the caller.
        RaiseIfError(WithSelectionKept([operation] { RaiseIfError(RunPathfinderWithOptions(operation)); }));
    });
}

}  // namespace

bool IsJoinTypeKey(const char* key) {
    // The null test must come first because strcmp may not be given null. Keys are matched by
    // text, so a copy read from settings matches as well as the constant itself.
    return key != nullptr && (std::strcmp(key, kMiterJoinKey) == 0 || std::strcmp(key, kRoundJoinKey) == 0 ||
                              std::strcmp(key, kBevelJoinKey) == 0);
}

hostsdk::MessageData NewHostMessageHeader() { return hostsdk::MessageData{0, nullptr, nullptr, nullptr}; }

int32_t InvokeHostMenuCommand(const char* name, const char* caller, const char* selector) {
    return CatchErrors([&] {
        hostsdk::MenuMessage message{NewHostMessageHeader(), nullptr};
        int32_t count = 0;
        RaiseIfError(sAIMenu->CountMenuItems(&count));
        hostsdk::MenuItemHandle found = nullptr;
        // The scan stops at the first match, so of two items with the same name the one with the
        // lower index is used.
        for (int32_t i = 0; i < count && found == nullptr; ++i) {
            hostsdk::MenuItemHandle item = nullptr;
            RaiseIfError(sAIMenu->GetNthMenuItem(i, &item));
            const char* itemName = nullptr;
            RaiseIfError(sAIMenu->GetMenuItemName(item, &itemName));
            // A null name matches no item and so ends as FileNotFound below.
            if (itemName != nullptr && name != nullptr && std::strcmp(itemName, name) == 0) found = item;
        }
        if (found == nullptr) RaiseIfError(FileNotFound);
        hostsdk::PluginRef owner = nullptr;
        RaiseIfError(sAIMenu->GetMenuItemPlugin(found, &owner));
        message.menuItem = found;
        // The header is set up for the owning plug-in before sending and is emptied again for the
        // same owner.
        RaiseIfError(sSPInterface->SetupMessageData(owner, &message.d));
        int32_t result = 0;
        const hostsdk::HostError sent = sSPInterface->SendMessage(owner, caller, selector, &message, &result);
        // Emptied before either code is looked at, since a raise first would leave the header set
        // up.
        sSPInterface->EmptyMessageData(owner, &message.d);
        // Two separate outcomes: sent says whether the message was delivered, result is what the
        // plug-in answered. The answer counts only once delivery has succeeded.
        RaiseIfError(sent);
        RaiseIfError(result);
    });
}

int32_t OutlineSelectedStrokes() {
    return CatchErrors([] {
        RaiseIfError(WithSelectionKept([] {
            for (ArtHandle path : ArtOfTypes({hostsdk::kPathArt}, 1)) {
                hostsdk::PathStyle style{};
                RaiseIfError(sAIPathStyle->GetPathStyle(path, &style));
                // Skips paths without a stroke and strokes already wide enough: 0.25 stays as it
                // is, 0.005 becomes 0.01. The negated comparison also skips a width that is not a
                // number.
                if (!style.strokePaint || !(style.stroke.width < kThinnestOutlinedStroke)) continue;
                style.stroke.width = kThinnestOutlinedStroke;
                RaiseIfError(sAIPathStyle->SetPathStyle(path, &style));
            }
            // Runs only after every thin stroke has been widened, and inside the bracket, so the
            // selection is restored after the command.
            RaiseIfError(InvokeHostMenuCommand(kOutlineStrokeItem, hostsdk::kCallerMenu, hostsdk::kSelectorGo));
        }));
#if PLEXANT_HOST_VERSION >= 11
        // The selection is read afresh here, because the command may have replaced the paths
        // listed before it.
        for (ArtHandle path : ArtOfTypes({hostsdk::kPathArt}, 1)) RaiseIfError(sAIBlendStyle->SetIsolated(path, false));
#endif
    });
}

int32_t OffsetSelection(float offset, const char* joinKey, float miterLimit) {
    return CatchErrors([&] {
        // Direction 0 turns closed outer paths clockwise and gives paths nested inside them the
        // opposite direction. The loop below relies on this to tell an outer path from a hole, so
        // it has to come first.
        RaiseIfError(SetPathDirections(0));
        // Zero would match neither sign test below; as 0.001 it counts as an outward offset.
        if (offset == 0.0f) offset = 0.001f;
        // A path the offset would collapse is not handed to the host.
        const float magnitude = offset < 0 ? -offset : offset;
        for (ArtHandle path : ArtOfTypes({hostsdk::kPathArt}, 1)) {
            // The list was taken before any disposal, so each handle is checked again before its
            // geometry is read.
            if (!sAIArt->ValidArt(path)) continue;
            const bool clockwise = IsClockwise(path);
            // Only paths that shrink go on: counterclockwise holes when the offset is positive,
            // clockwise outer paths when it is negative.
            if (!((offset > 0 && !clockwise) || (offset < 0 && clockwise))) continue;
            hostsdk::RealRect bounds{};
            RaiseIfError(sAIArt->GetArtBounds(path, &bounds));
            // Both extents must be within the offset. At -5 a clockwise path 4 by 3 is removed
            // from the document, while one 4 by 8 stays.
            if (bounds.right - bounds.left <= magnitude && bounds.top - bounds.bottom <= magnitude)
                RaiseIfError(sAIArt->DisposeArt(path));
        }
        // Bevel is the default, so a null or unknown key also gives 1.
        int32_t join = 1;
        if (joinKey != nullptr && std::strcmp(joinKey, kMiterJoinKey) == 0) join = 2;
        if (joinKey != nullptr && std::strcmp(joinKey, kRoundJoinKey) == 0) join = 0;
        hostsdk::ActionParameters parameters{};
        // Must equal the number of entries filled below. Real values go in the third field and
        // integers in the fourth, with the other left at 0.
        parameters.count = 3;
        parameters.values[0] = {Key("ofst"), hostsdk::kActionRealValue, offset, 0};
        parameters.values[1] = {Key("mitr"), hostsdk::kActionRealValue, miterLimit, 0};
        parameters.values[2] = {Key("jntp"), hostsdk::kActionIntegerValue, 0, join};
        RaiseIfError(sAIActionManager->PlayActionEvent("ai_plugin_offset", kActionDialogStatus, &parameters));
    });
}


hostsdk::PathfinderData PathfinderOptions() {
    hostsdk::PathfinderData data{};
    data.precision = 10.0f;
    data.removeRedundantPoints = 1;
    data.secondOption = 1;
    data.softMixRatio = 0.5f;
    data.trapConvertCustom = 1;
    // Read on every call, so a changed trapSize applies from the next run; without settings the
    // thickness is 0.
    data.trapThickness = gSettings != nullptr ? gSettings->trapSize : 0.0f;
    data.trapAspect = 1.0f;
    data.trapTintReduction = 0.4f;
    data.trapMaxTint = 1.0f;
    data.trapTintTolerance = 0.05f;
    data.trapReverse = 0;
    data.artList = nullptr;
    data.artCount = 0;
    return data;
}

int32_t RunPathfinderWithOptions(int32_t operation) {
    hostsdk::PathfinderData data = PathfinderOptions();
    return RunPathfinderEffect(operation, &data);
}

int32_t RunPathfinderEffect(int32_t operation, hostsdk::PathfinderData* data) {
    // Operation numbers are ours: another one is a mistake, not a request to do nothing.
    if (operation < 0 || operation >= hostsdk::kPathfinderEffectCount || data == nullptr) return UnknownError;
    // The range check above must precede this line, which indexes kEffects by operation.
    if (sAIPathfinder == nullptr || sAIPathfinder->*kEffects[operation] == nullptr) return hostsdk::kSuiteNotFoundError;
    hostsdk::MessageData message = NewHostMessageHeader();
    // Out of memory is the host's code too ("!MEM"), reported like every other failure.
    return (sAIPathfinder->*kEffects[operation])(data, &message);
}

int32_t UniteSelection() {
    return CatchErrors([] {
        // Returning here ends the body without a raise, so the answer is 0 and the bracket is
        // never entered: no notification, no reselection.
        if (SelectedArt().size() < 2) return;
        RaiseIfError(RunBracketed(kPathfinderUnite));
    });
}

int32_t TrimSelection() { return RunBracketed(kPathfinderTrim); }
int32_t MergeSelection() { return RunBracketed(kPathfinderMerge); }
int32_t TrapSelection() { return RunBracketed(kPathfinderTrap); }

}  // namespace plexant
