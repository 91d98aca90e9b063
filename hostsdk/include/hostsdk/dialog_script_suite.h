// "Plexant Dialog Script Suite": served only by the stand-in host of the
// newer hosts, whose plug-in runs its own dialog manager. Through it that
// dialog manager takes the user actions a test or a plexhost script queued
// for a modal dialog, asks how an unscripted dialog ends, and reports what
// each modal dialog showed as it ended, so that one script and one expected
// output serve the builds with and without the host's dialogs. A real host
// does not serve it; without it the dialogs run for the user alone.
#pragma once
#include <cstdint>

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
};

struct DialogScriptSuite {
    HOSTSDK_SUITE("Plexant Dialog Script Suite", 1);
    // A modal dialog starts (before its init proc).
    void (*ModalStarted)(const char* name, int32_t resourceId, void* userData);
    // 1 and the next action queued for a dialog of that name; 0 when none is left.
    int32_t (*NextAction)(const char* name, DialogScriptAction* action);
    // 1 and the ending item when the host decides how an unscripted dialog
    // ends; 0: it ends by its default button.
    int32_t (*ScriptedEnd)(const char* name, int32_t resourceId, void* userData, int32_t* item);
    // A modal dialog ended with what it showed.
    void (*ModalEnded)(const DialogRunRecord* run);
    // The answers queued for the choosers: 1 and the answer when there is one
    // (a popup menu: the position from 1, else the entry text; the colour
    // chooser: chosen 0 for Cancel, else 8-bit components), 0 when none is.
    int32_t (*NextPopupAnswer)(int32_t* position, char* text, int32_t size);
    int32_t (*NextColourAnswer)(int32_t* chosen, uint8_t* red, uint8_t* green, uint8_t* blue);
    int32_t (*NextFolderAnswer)(char* path, int32_t size);
};

}  // namespace hostsdk
