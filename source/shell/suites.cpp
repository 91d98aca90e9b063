// The host suite table and the acquisition and release of its suites around
// every host message.
#include "shell/suites.h"

#if PLEXANT_HOST_VERSION >= 16
#endif

namespace plexant {

// Defines the global suite pointers, fills them from the host when a message begins and clears
// them when it ends. As globals without an initializer they start out null. The outermost
// AcquireSuites walks HostSuiteTable and writes each pointer through its row, and the matching
// ReleaseSuites walks the same table to hand the suites back. A nesting counter makes inner pairs
// of calls leave the pointers alone, so each acquisition needs its own release. A suite the host
// refuses leaves its pointer null, so code that depends on one has to test it, as StartPlugin does
// with sAIRuntime.
const hostsdk::ADMBasicSuite* sADMBasic;
const hostsdk::ADMDialogGroupSuite* sADMDialogGroup;
const hostsdk::ADMDialogSuite* sADMDialog;
const hostsdk::ADMDrawerSuite* sADMDrawer;
const hostsdk::ADMEntrySuite* sADMEntry;
const hostsdk::ADMHostSuite* sADMHost;
const hostsdk::ADMIconSuite* sADMIcon;
const hostsdk::ADMImageSuite* sADMImage;
const hostsdk::ADMItemSuite* sADMItem;
const hostsdk::ADMListSuite* sADMList;
const hostsdk::ADMNotifierSuite* sADMNotifier;
const hostsdk::ADMTrackerSuite* sADMTracker;
const hostsdk::AIArtStyleSuite* sAIArtStyle;
const hostsdk::AIBlendStyleSuite* sAIBlendStyle;
const hostsdk::AIExpandSuite* sAIExpand;
const hostsdk::AIActionManagerSuite* sAIActionManager;
const hostsdk::AIContextSuite* sAIContext;
const hostsdk::AIArtSetSuite* sAIArtSet;
const hostsdk::AIUserSuite* sAIUser;
const hostsdk::AIArtSuite* sAIArt;
const hostsdk::AIColorConversionSuite* sAIColorConversion;
const hostsdk::AICustomColorSuite* sAICustomColor;
const hostsdk::AIDocumentSuite* sAIDocument;
const hostsdk::AIDrawArtSuite* sAIDrawArt;
const hostsdk::AILayerSuite* sAILayer;
const hostsdk::AIMenuSuite* sAIMenu;
const hostsdk::AIRuntimeSuite* sAIRuntime;
const hostsdk::AISwatchListSuite* sAISwatchList;
const hostsdk::AIBlockSuite* sAIBlock;
const hostsdk::AIDocumentViewSuite* sAIDocumentView;
const hostsdk::AIFileFormatSuite* sAIFileFormat;
const hostsdk::AIGroupSuite* sAIGroup;
const hostsdk::AIHitTestSuite* sAIHitTest;
const hostsdk::AIMatchingArtSuite* sAIMatchingArt;
const hostsdk::AIMdMemorySuite* sAIMdMemory;
const hostsdk::AINotifierSuite* sAINotifier;
const hostsdk::AIPathConstructionSuite* sAIPathConstruction;
const hostsdk::AIPathfinderSuite* sAIPathfinder;
const hostsdk::AIPathStyleSuite* sAIPathStyle;
const hostsdk::AIPathSuite* sAIPath;
const hostsdk::AIPluginSuite* sAIPlugin;
const hostsdk::AIPluginGroupSuite* sAIPluginGroup;
const hostsdk::AIPreferenceSuite* sAIPreference;
const hostsdk::AIRealBezierSuite* sAIRealBezier;
const hostsdk::AIRealMathSuite* sAIRealMath;
const hostsdk::AIShapeConstructionSuite* sAIShapeConstruction;
const hostsdk::AISymbolSuite* sAISymbol;
const hostsdk::AITagSuite* sAITag;
const hostsdk::AILegacyTextConversionSuite* sAILegacyTextConversion;
const hostsdk::AITextFrameSuite* sAITextFrame;
const hostsdk::AITransformArtSuite* sAITransformArt;
const hostsdk::AIUndoSuite* sAIUndo;
const hostsdk::AIURLSuite* sAIURL;
const hostsdk::AIToolSuite* sAITool;
const hostsdk::AIAnnotatorSuite* sAIAnnotator;
const hostsdk::SPAccessSuite* sSPAccess;
const hostsdk::SPBlocksSuite* sSPBlocks;
const hostsdk::SPInterfaceSuite* sSPInterface;
const hostsdk::SPPluginsSuite* sSPPlugins;
const hostsdk::AIUnicodeStringSuite* sAIUnicodeString;
const hostsdk::AIFilePathSuite* sAIFilePath;
const hostsdk::AIPanelSuite* sAIPanel;
const hostsdk::AIAnnotatorDrawerSuite* sAIAnnotatorDrawer;
const hostsdk::AIFoldersSuite* sAIFolders;

// Builds one row from a suite type and its pointer. The name and version come from the type
// itself, and the cast to `const void**` lets one loop fill pointers of different types. The last
// field, heldVersion, starts at 0, meaning nothing is held yet.
#define ROW(TYPE, POINTER) \
    { hostsdk::TYPE::kName, hostsdk::TYPE::kVersion, reinterpret_cast<const void**>(&POINTER), 0 }

// Adding a suite takes a declaration, a definition, a row here and a higher kHostSuiteCount. Too
// many rows fail to compile, but too few leave zeroed rows at the end whose `suite` is null, and
// both loops write through that field.
HostSuiteRow HostSuiteTable[kHostSuiteCount] = {
    ROW(ADMBasicSuite, sADMBasic),
    ROW(ADMDialogGroupSuite, sADMDialogGroup),
    ROW(ADMDialogSuite, sADMDialog),
    ROW(ADMDrawerSuite, sADMDrawer),
    ROW(ADMEntrySuite, sADMEntry),
    ROW(ADMHostSuite, sADMHost),
    ROW(ADMIconSuite, sADMIcon),
    ROW(ADMImageSuite, sADMImage),
    ROW(ADMItemSuite, sADMItem),
    ROW(ADMListSuite, sADMList),
    ROW(ADMNotifierSuite, sADMNotifier),
    ROW(ADMTrackerSuite, sADMTracker),
    ROW(AIArtStyleSuite, sAIArtStyle),
    ROW(AIBlendStyleSuite, sAIBlendStyle),
    ROW(AIExpandSuite, sAIExpand),
    ROW(AIActionManagerSuite, sAIActionManager),
    ROW(AIContextSuite, sAIContext),
    ROW(AIArtSetSuite, sAIArtSet),
    ROW(AIUserSuite, sAIUser),
    ROW(AIArtSuite, sAIArt),
    ROW(AIColorConversionSuite, sAIColorConversion),
    ROW(AICustomColorSuite, sAICustomColor),
    ROW(AIDocumentSuite, sAIDocument),
    ROW(AIDrawArtSuite, sAIDrawArt),
    ROW(AILayerSuite, sAILayer),
    ROW(AIMenuSuite, sAIMenu),
    ROW(AIRuntimeSuite, sAIRuntime),
    ROW(AISwatchListSuite, sAISwatchList),
    ROW(AIBlockSuite, sAIBlock),
    ROW(AIDocumentViewSuite, sAIDocumentView),
    ROW(AIFileFormatSuite, sAIFileFormat),
    ROW(AIGroupSuite, sAIGroup),
    ROW(AIHitTestSuite, sAIHitTest),
    ROW(AIMatchingArtSuite, sAIMatchingArt),
    ROW(AIMdMemorySuite, sAIMdMemory),
    ROW(AINotifierSuite, sAINotifier),
    ROW(AIPathConstructionSuite, sAIPathConstruction),
    ROW(AIPathfinderSuite, sAIPathfinder),
    ROW(AIPathStyleSuite, sAIPathStyle),
    ROW(AIPathSuite, sAIPath),
    ROW(AIPluginSuite, sAIPlugin),
    ROW(AIPluginGroupSuite, sAIPluginGroup),
    ROW(AIPreferenceSuite, sAIPreference),
    ROW(AIRealBezierSuite, sAIRealBezier),
    ROW(AIRealMathSuite, sAIRealMath),
    ROW(AIShapeConstructionSuite, sAIShapeConstruction),
    ROW(AISymbolSuite, sAISymbol),
    ROW(AITagSuite, sAITag),
    ROW(AILegacyTextConversionSuite, sAILegacyTextConversion),
    ROW(AITextFrameSuite, sAITextFrame),
    ROW(AITransformArtSuite, sAITransformArt),
    ROW(AIUndoSuite, sAIUndo),
    ROW(AIURLSuite, sAIURL),
    ROW(AIToolSuite, sAITool),
    ROW(AIAnnotatorSuite, sAIAnnotator),
    ROW(SPAccessSuite, sSPAccess),
    ROW(SPBlocksSuite, sSPBlocks),
    ROW(SPInterfaceSuite, sSPInterface),
    ROW(SPPluginsSuite, sSPPlugins),
    ROW(AIUnicodeStringSuite, sAIUnicodeString),
    ROW(AIFilePathSuite, sAIFilePath),
    ROW(AIPanelSuite, sAIPanel),
    ROW(AIAnnotatorDrawerSuite, sAIAnnotatorDrawer),
    ROW(AIFoldersSuite, sAIFolders),
};

#if PLEXANT_HOST_VERSION >= 16
// The dialog-manager suites whose pointers the plug-in's own emulation fills.
static HostSuiteRow DialogManagerSuiteTable[] = {
    ROW(ADMBasicSuite, sADMBasic),
    ROW(ADMDialogSuite, sADMDialog),
    ROW(ADMItemSuite, sADMItem),
    ROW(ADMDrawerSuite, sADMDrawer),
    ROW(ADMNotifierSuite, sADMNotifier),
    ROW(ADMIconSuite, sADMIcon),
    ROW(ADMListSuite, sADMList),
    ROW(ADMEntrySuite, sADMEntry),
    ROW(ADMTrackerSuite, sADMTracker),
    ROW(ADMImageSuite, sADMImage),
    ROW(ADMDialogGroupSuite, sADMDialogGroup),
    ROW(ADMHostSuite, sADMHost),
};
#endif

#undef ROW

// Starts at 0 as a global, which is what lets the first AcquireSuites reach the host.
int16_t gSuiteNestingCount;

#if PLEXANT_HOST_VERSION >= 16
// Stays null until SetDialogManagerSuiteSource is called; AcquireSuites checks for that before
// calling through it.
const void* (*gDialogManagerSuiteSource)(const char* name, int32_t version) = nullptr;

// Only stores the function. Pointers already filled do not change until the next outermost
// AcquireSuites, so the source has to be installed before that call to take effect there.
void SetDialogManagerSuiteSource(const void* (*lookup)(const char* name, int32_t version)) {
    gDialogManagerSuiteSource = lookup;
}
#endif

// Reports success through the pointer alone: the host's error code is dropped, and null tells the
// caller that the suite was not handed out.
static const void* AcquireOne(hostsdk::BasicSuite* basic, const char* name, int32_t version) {
    const void* suite = nullptr;
    basic->AcquireSuite(name, version, &suite);
    return suite;
}

// Only a call that finds the count at 0 fills the pointers. With one nested pair the count runs 0,
// 1, 2, 1, 0: the first acquisition and the last release do the work, the inner two only count.
int32_t AcquireSuites(hostsdk::BasicSuite* basic) {
    if (gSuiteNestingCount == 0) {
        for (HostSuiteRow& row : HostSuiteTable) {
            // Asking again would take a second acquisition that the single later release could not
            // balance. The pointer is still set from before.
            if (row.heldVersion != 0) continue;  // still held after a refused release
            const void* suite = AcquireOne(basic, row.name, row.version);
            if (suite == nullptr) {
                // With a row at version 5, a refusal leads to a request for 4. If that succeeds,
                // both version and heldVersion become 4, and the next outermost acquisition starts
                // by asking for 4.
                suite = AcquireOne(basic, row.name, row.version - 1);
                if (suite != nullptr) row.version -= 1;
            }
            *row.suite = suite;
            // Set only on success, so a refused row keeps 0 and ReleaseSuites never returns a
            // suite the host did not give.
            if (suite != nullptr) row.heldVersion = row.version;
        }
#if PLEXANT_HOST_VERSION >= 16
        // Runs after the host loop so that the emulation's answer, or null without a source, is
        // what these pointers end up with. heldVersion in HostSuiteTable is untouched, so a suite
        // the host did hand out for the same pointer is still released.
        for (HostSuiteRow& row : DialogManagerSuiteTable)
            *row.suite = gDialogManagerSuiteSource != nullptr ? gDialogManagerSuiteSource(row.name, row.version)
                                                              : nullptr;
#endif
    }
    // Counts every call, nested or not, so that each ReleaseSuites has an acquisition to undo.
    ++gSuiteNestingCount;
    // The result is 0 even when suites were refused; a missing suite shows only as a null pointer.
    return 0;
}

// Releases exactly what the host handed out, at the version it handed it out
// at; rows the host did not hand out (refused, or filled by the emulation) are
// only cleared. A refused release leaves that row held and its pointer set,
// and the loop goes on, so one refusal does not keep every later suite held.
int32_t ReleaseSuites(hostsdk::BasicSuite* basic) {
    // Tested before the decrement, so 1 means this call closes the outermost acquisition.
    if (gSuiteNestingCount == 1) {
        for (HostSuiteRow& row : HostSuiteTable) {
            if (row.heldVersion == 0) {
                *row.suite = nullptr;
                continue;
            }
            // A nonzero result is a refusal. Because heldVersion stays set, the next outermost
            // AcquireSuites skips the row and the next outermost release tries it again.
            if (basic->ReleaseSuite(row.name, row.heldVersion) != 0) continue;
            // Must be reset along with the pointer; otherwise the next acquisition would take the
            // row for held and leave its pointer null.
            row.heldVersion = 0;
            *row.suite = nullptr;
        }
    }
    // Lowered even when a release was refused, so the next message starts again from 0.
    --gSuiteNestingCount;
    // Refusals are not passed on to the caller; they remain visible as a nonzero heldVersion in
    // the row.
    return 0;
}

}  // namespace plexant
