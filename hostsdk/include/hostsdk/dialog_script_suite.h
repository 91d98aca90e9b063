// "Plexant Dialog Script Suite": served only by the stand-in host of the
// newer hosts, whose plug-in runs its own dialog manager. Through it that
// dialog manager takes the user actions a test or a plexhost script queued
// for a modal dialog, asks how an unscripted dialog ends, and reports what
// each modal dialog showed as it ended, so that one script and one expected
// output serve the builds with and without the host's dialogs. The dialog
// manager also reports each drawer call and lends the host a read-back of
// its items, images, live dialogs and cursor, so that a test reads the same draw log,
// pictures and states on both builds. A real host does not serve it; without
// it the dialogs run for the user alone.
#pragma once
#include <cstdint>

#include "hostsdk/adm_suites.h"
#include "hostsdk/suite_record.h"
#include "hostsdk/types.h"

namespace hostsdk {

// One user action of a script, as the stand-in parsed it (see the stand-in's
// dialog_script.cpp for the verbs).
struct DialogScriptAction {
    char verb[16];
    int32_t item;
    char text[1024];      // set: the text; snapshot: the file
    int32_t value;        // choose, doubleclick: the entry position from 1
    IntPoint from, to;    // the point of the mouse verbs; drag: start and end
    int32_t at;           // non-zero: a point was given, else the item's centre
    int32_t modifiers;    // kModShift, kModControl | kModControl2, kModAlt
    int32_t right;        // non-zero: the right button
    int32_t steps;        // drag: moves from the start to the end
};

// What one item showed when its dialog ended. Texts are UTF-8, owned by the
// caller for the length of the call.
struct DialogItemRecord {
    int32_t id;
    const char* type;
    const char* text;
    int32_t boolValue;
    int32_t visible;
    int32_t enabled;
    IntRect bounds;
    int32_t font;
    int32_t pictureId;
    int32_t entryCount;
    const char* const* entries;  // "-" for a separator
    int32_t activeEntry;
    int32_t units;
    int32_t precision;
    float minimum, maximum;      // points
    float smallIncrement, largeIncrement;
    int32_t position;            // sliders and scroll bars
    void* userData;
    int32_t cursorId;
    int32_t invalidations;
    int32_t paints;
};

struct DialogRunRecord {
    const char* name;
    int32_t resourceId;
    void* userData;
    const char* caption;
    IntRect bounds;
    int32_t itemCount;
    const DialogItemRecord* items;  // creation order
    int32_t endItem;
    int32_t problemCount;
    const char* const* problems;    // actions that could not run
    int32_t snapshotCount;
    const char* const* snapshots;   // files of the whole-dialog pictures saved while it ran
};

// Pixels handed to the host: 0xAARRGGBB, rows from the top, valid for the call.
using DialogPictureSink = void (*)(void* context, int32_t width, int32_t height, const uint32_t* argb);
using DialogItemSink = void (*)(void* context, const DialogItemRecord* item);

// What the plug-in's dialog manager lends the host. Each function answers 0
// when the object is not one of its own (or is destroyed), else 1 after
// handing it to the sink.
struct DialogReadBack {
    // The item's picture: painted now (its draw proc) when paint is set, else
    // as last painted (0 before its first paint).
    int32_t (*ItemPicture)(ItemRef item, int32_t paint, DialogPictureSink sink, void* context);
    int32_t (*ImagePicture)(ImageRef image, DialogPictureSink sink, void* context);
    // The dialog as it shows, with its self-drawn items' pictures on it.
    int32_t (*DialogPicture)(DialogRef dialog, DialogPictureSink sink, void* context);
    int32_t (*ItemState)(ItemRef item, DialogItemSink sink, void* context);
    // Runs one user action on a live dialog: -1 not its dialog, 0 the action
    // could not run (the reason in error), 1 it ran.
    int32_t (*RunAction)(DialogRef dialog, const DialogScriptAction* action, char* error, int32_t size);
    // The plug-in cursor its Basic suite's SetPluginCursor made current; 0
    // while none is.
    int32_t (*PluginCursor)();
};

struct DialogScriptSuite {
    HOSTSDK_SUITE("Plexant Dialog Script Suite", 3);
    // A modal dialog starts (before its init proc).
    void (*ModalStarted)(const char* name, int32_t resourceId, void* userData);
    // 1 and the next action queued for a dialog of that name; 0 when none is left.
    int32_t (*NextAction)(const char* name, DialogScriptAction* action);
    // 1 and the ending item when the host decides how an unscripted dialog
    // ends; 0: it ends by its default button.
    int32_t (*ScriptedEnd)(const char* name, int32_t resourceId, void* userData, int32_t* item);
    // A modal dialog ended with what it showed.
    void (*ModalEnded)(const DialogRunRecord* run);
    // The answers queued for the choosers a script picks in the toolkit's own
    // widgets: 1 and the answer when there is one (a popup menu: the position
    // from 1, else the entry text; the colour chooser: chosen 0 for Cancel,
    // else 8-bit components), 0 when none is. The folder chooser is the
    // host's (AI User Suite).
    int32_t (*NextPopupAnswer)(int32_t* position, char* text, int32_t size);
    int32_t (*NextColourAnswer)(int32_t* chosen, uint8_t* red, uint8_t* green, uint8_t* blue);
    // One drawer call, as the host's own draw log writes it ("text 5,13 Layout");
    // null while the host keeps no draw log, when no line need be made.
    void (*DrawCall)(const char* line);
    // The read-back of the plug-in's dialog manager; null withdraws it.
    void (*SetReadBack)(const DialogReadBack* readBack);
    // A popup menu shows these entries ("-" a separator, a leading "*" a
    // checked entry).
    void (*PopupShown)(int32_t count, const char* const* entries);
    // The dialog manager's function of that name ("ADM Item Suite.ItemCreate")
    // is called: non-zero when the host injects that error into the call.
    HostError (*EnterCall)(const char* function);
};

}  // namespace hostsdk
