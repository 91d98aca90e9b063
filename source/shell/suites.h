// The host suites the whole plug-in calls, each behind one global pointer,
// and their acquisition and release around every host message.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

// One row of the host suite table. `version` is lowered by one for good when
// the host offers the suite only at the version below.
struct HostSuiteRow {
    const char* name;
    int32_t version;
    const void** suite;     // the global suite pointer; null when not acquired
    int32_t heldVersion;    // version the host handed the suite out at; 0 when the host holds none for us
};

extern const hostsdk::ADMBasicSuite* sADMBasic;
extern const hostsdk::ADMDialogGroupSuite* sADMDialogGroup;
extern const hostsdk::ADMDialogSuite* sADMDialog;
extern const hostsdk::ADMDrawerSuite* sADMDrawer;
extern const hostsdk::ADMEntrySuite* sADMEntry;
extern const hostsdk::ADMHostSuite* sADMHost;
extern const hostsdk::ADMIconSuite* sADMIcon;
extern const hostsdk::ADMImageSuite* sADMImage;
extern const hostsdk::ADMItemSuite* sADMItem;
extern const hostsdk::ADMListSuite* sADMList;
extern const hostsdk::ADMNotifierSuite* sADMNotifier;
extern const hostsdk::ADMTrackerSuite* sADMTracker;
extern const hostsdk::AIArtStyleSuite* sAIArtStyle;
extern const hostsdk::AIBlendStyleSuite* sAIBlendStyle;
extern const hostsdk::AIExpandSuite* sAIExpand;
extern const hostsdk::AIActionManagerSuite* sAIActionManager;
extern const hostsdk::AIContextSuite* sAIContext;
extern const hostsdk::AIArtSetSuite* sAIArtSet;
extern const hostsdk::AIUserSuite* sAIUser;
extern const hostsdk::AIArtSuite* sAIArt;
extern const hostsdk::AIColorConversionSuite* sAIColorConversion;
extern const hostsdk::AICustomColorSuite* sAICustomColor;
extern const hostsdk::AIDocumentSuite* sAIDocument;
extern const hostsdk::AIDrawArtSuite* sAIDrawArt;
extern const hostsdk::AILayerSuite* sAILayer;
extern const hostsdk::AIMenuSuite* sAIMenu;
extern const hostsdk::AIRuntimeSuite* sAIRuntime;
extern const hostsdk::AISwatchListSuite* sAISwatchList;
extern const hostsdk::AIBlockSuite* sAIBlock;
extern const hostsdk::AIDocumentViewSuite* sAIDocumentView;
extern const hostsdk::AIFileFormatSuite* sAIFileFormat;
extern const hostsdk::AIGroupSuite* sAIGroup;
extern const hostsdk::AIHitTestSuite* sAIHitTest;
extern const hostsdk::AIMatchingArtSuite* sAIMatchingArt;
extern const hostsdk::AIMdMemorySuite* sAIMdMemory;
extern const hostsdk::AINotifierSuite* sAINotifier;
extern const hostsdk::AIPathConstructionSuite* sAIPathConstruction;
extern const hostsdk::AIPathfinderSuite* sAIPathfinder;
extern const hostsdk::AIPathStyleSuite* sAIPathStyle;
extern const hostsdk::AIPathSuite* sAIPath;
extern const hostsdk::AIPluginSuite* sAIPlugin;
extern const hostsdk::AIPluginGroupSuite* sAIPluginGroup;
extern const hostsdk::AIPreferenceSuite* sAIPreference;
extern const hostsdk::AIRealBezierSuite* sAIRealBezier;
extern const hostsdk::AIRealMathSuite* sAIRealMath;
extern const hostsdk::AIShapeConstructionSuite* sAIShapeConstruction;
extern const hostsdk::AISymbolSuite* sAISymbol;
extern const hostsdk::AITagSuite* sAITag;
extern const hostsdk::AILegacyTextConversionSuite* sAILegacyTextConversion;
extern const hostsdk::AITextFrameSuite* sAITextFrame;
extern const hostsdk::AITransformArtSuite* sAITransformArt;
extern const hostsdk::AIUndoSuite* sAIUndo;
extern const hostsdk::AIURLSuite* sAIURL;
extern const hostsdk::AIToolSuite* sAITool;
extern const hostsdk::AIAnnotatorSuite* sAIAnnotator;
extern const hostsdk::SPAccessSuite* sSPAccess;
extern const hostsdk::SPBlocksSuite* sSPBlocks;
extern const hostsdk::SPInterfaceSuite* sSPInterface;
extern const hostsdk::SPPluginsSuite* sSPPlugins;
extern const hostsdk::AIUnicodeStringSuite* sAIUnicodeString;
extern const hostsdk::AIFilePathSuite* sAIFilePath;
extern const hostsdk::AIPanelSuite* sAIPanel;
extern const hostsdk::AIAnnotatorDrawerSuite* sAIAnnotatorDrawer;
extern const hostsdk::AIFoldersSuite* sAIFolders;

constexpr int kHostSuiteCount = 64;
extern HostSuiteRow HostSuiteTable[kHostSuiteCount];

// How deeply suite acquisitions are nested; only the outermost acquisition
// and release reach the host.
extern int16_t gSuiteNestingCount;

int32_t AcquireSuites(hostsdk::BasicSuite* basic);
#if PLEXANT_HOST_VERSION >= 16
// Where AcquireSuites takes the dialog-manager suites from on hosts that no
// longer offer them: the plug-in's emulation, which lives above this layer,
// so start-up installs it (null: those suites stay null).
void SetDialogManagerSuiteSource(const void* (*lookup)(const char* name, int32_t version));
#endif
int32_t ReleaseSuites(hostsdk::BasicSuite* basic);

}  // namespace plexant
