// The dialog-manager suites: the host supplies them in the builds for hosts 8
// to 15, the plug-in's own emulation in the builds for hosts 16 to 19. Both
// fill these records, so each function sits at the slot the dialog code
// calls it by; slots nobody provides are reserved (null). The checks at the
// end of the file pin every slot position.
#pragma once
#include <cstddef>
#include <cstdint>

#include "hostsdk/errors.h"
#include "hostsdk/handles.h"
#include "hostsdk/suite_record.h"
#include "hostsdk/types.h"

namespace hostsdk {

// ---- Value types and handles ---------------------------------------------------

using DialogPoint = IntPoint;  // dialog or screen pixels
using DialogRect = IntRect;    // right and bottom are coordinates, not sizes

// 16 bits per component, 0..65535.
struct DialogRGB {
    // A colour from byte channels, such as the red, green and blue of an image's pixels, has to be
    // widened to this range. Multiplying by 257 maps 255 to 65535 exactly, while shifting left by
    // 8 bits stops at 65280.
    uint16_t red;
    uint16_t green;
    uint16_t blue;
};

using ListRef = struct ListOpaque*;
using EntryRef = struct EntryOpaque*;
using DrawerRef = struct DrawerOpaque*;
using NotifierRef = struct NotifierOpaque*;
using TrackerRef = struct TrackerOpaque*;
using ImageRef = struct ImageOpaque*;
using TimerRef = struct TimerOpaque*;

// ---- Procedures of the dialog code ------------------------------------------------

// The host calls these from its own code: none may let an exception out.
using DialogInitProc = HostError (*)(DialogRef dialog) noexcept;
using DialogDrawProc = void (*)(DialogRef dialog, DrawerRef drawer) noexcept;
using DialogNotifyProc = void (*)(DialogRef dialog) noexcept;
using ItemInitProc = HostError (*)(ItemRef item) noexcept;
using ItemDrawProc = void (*)(ItemRef item, DrawerRef drawer) noexcept;
using ItemNotifyProc = void (*)(ItemRef item, NotifierRef notifier) noexcept;
// Non-zero lets the item handle the event as well; 0 consumes it.
using ItemTrackProc = int32_t (*)(ItemRef item, TrackerRef tracker) noexcept;
using ItemTimerProc = int32_t (*)(ItemRef item, TimerRef timer) noexcept;
using ItemTimerAbortProc = void (*)(ItemRef item, TimerRef timer, int32_t action) noexcept;
using EntryDrawProc = void (*)(EntryRef entry, DrawerRef drawer) noexcept;
using EntryNotifyProc = void (*)(EntryRef entry, NotifierRef notifier) noexcept;
using EntryTrackProc = int32_t (*)(EntryRef entry, TrackerRef tracker) noexcept;

// ---- Names the dialog code passes ------------------------------------------------

inline constexpr const char* kUserChangedNotifier = "ADM User Changed Notifier";
// ItemCreate and DialogCreateItem take the kind of item as one of these strings, not as a number.
// A misspelt name therefore compiles and shows up only at run time, which is why callers should
// use the constants.
inline constexpr const char* kTextStaticType = "ADM Text Static Type";
inline constexpr const char* kTextEditType = "ADM Text Edit Type";
inline constexpr const char* kTextPushButtonType = "ADM Text Push Button Type";
inline constexpr const char* kTextCheckBoxType = "ADM Text Check Box Type";
inline constexpr const char* kTextRadioButtonType = "ADM Text Radio Button Type";
inline constexpr const char* kPictureStaticType = "ADM Picture Static Type";
inline constexpr const char* kPicturePushButtonType = "ADM Picture Push Button Type";
inline constexpr const char* kPictureRadioButtonType = "ADM Picture Radio Button Type";
// The text form is "Check Box" and this one "Check Box Button", so a picture type's name cannot be
// formed by swapping the first word of the text type's name.
inline constexpr const char* kPictureCheckBoxButtonType = "ADM Picture Check Box Button Type";
inline constexpr const char* kFrameType = "ADM Frame Type";
inline constexpr const char* kListBoxType = "ADM List Box Type";
inline constexpr const char* kSpinEditType = "ADM Spin Edit Type";
inline constexpr const char* kTextEditPopupType = "ADM Text Edit Popup Type";
inline constexpr const char* kPopupListType = "ADM Popup List Type";
// "Scrollbar" is one word in the string. This type and the slider are the two whose mouse handling
// adm_scroller.h works out.
inline constexpr const char* kScrollbarType = "ADM Scrollbar Type";
inline constexpr const char* kSliderType = "ADM Slider Type";
inline constexpr const char* kUserType = "ADM User Type";

// Tracker actions and modifier bits.
inline constexpr int32_t kTrackMouseDrag = 1;
// Moves and releases are negative numbers, so an action is compared as a whole and not tested as a
// bit mask. In two's complement -2 has bit 2 set, so `action & kTrackLeftDown` would be non-zero
// for a release of the left button as well as for a press.
inline constexpr int32_t kTrackMouseMove = -1;
inline constexpr int32_t kTrackLeftDown = 2;
inline constexpr int32_t kTrackLeftUp = -2;
inline constexpr int32_t kTrackRightDown = 4;
inline constexpr int32_t kTrackRightUp = -4;
// This is the largest int32_t, with every bit set but the sign. It too would pass a bit test for a
// press or a drag, and needs an equality test.
inline constexpr int32_t kTrackOther = 2147483647;
// Unlike the actions, the modifiers are single bits that combine in one number: the left button
// held with Shift gives 0x4 | 0x20 = 0x24. Test them with a mask, since an equality test fails as
// soon as a second key or button is down.
inline constexpr int32_t kModLeftButton = 0x4;
inline constexpr int32_t kModMiddleButton = 0x8;
inline constexpr int32_t kModRightButton = 0x10;
inline constexpr int32_t kModShift = 0x20;
inline constexpr int32_t kModControl = 0x40;
inline constexpr int32_t kModAlt = 0x80;
// This bit is separate from kModControl. Code that wants to accept either one needs the mask 0x40
// | 0x100 = 0x140.
inline constexpr int32_t kModControl2 = 0x100;
// A double click arrives as a modifier beside the action, not as an action of its own, so code
// that looks only at the action sees an ordinary press. The bits 0x200 and 0x400 below it have no
// name here.
inline constexpr int32_t kModDoubleClick = 0x800;

// Dialog colour codes of DrawerSetColour.
inline constexpr int32_t kColourBlack = 0;
// These are codes and not colour values: white is 1. A colour given by its components goes through
// DrawerSetRGBColour instead.
inline constexpr int32_t kColourWhite = 1;
inline constexpr int32_t kColourBackground = 5;
inline constexpr int32_t kColourDisabled = 7;

// Unit codes of ItemSetUnits.
inline constexpr int32_t kUnitPoints = 1;
// ItemSetUnits and ItemGetUnits deal in these codes, and SetAppUnits and GetAppUnits of the basic
// suite carry a unit code as well.
inline constexpr int32_t kUnitInches = 2;
inline constexpr int32_t kUnitMillimetres = 3;
inline constexpr int32_t kUnitCentimetres = 4;
// The codes jump from 4 to 6, so a table indexed by unit code needs an entry for the gap at 5.
inline constexpr int32_t kUnitPercent = 6;

// Both ends are included: (4, 4) makes one pointer and (16, 22) makes seven. The member's name is
// pasted from FIRST, which keeps the names distinct within a struct and means that FIRST must be a
// plain number. When a reserved slot gets a function, its range has to be split around it so that
// the total stays the same.
#define HOSTSDK_RESERVED(FIRST, LAST) void* reserved##FIRST[(LAST) - (FIRST) + 1]

// clang-format off
// ---- "ADM Basic Suite" 5: slots 0 to 32 ------------------------------------------

struct ADMBasicSuite {
    // The name and version take no room in the record. The size checks below count slots alone,
    // and slot 0 of the dialog, item and entry suites lies at offset 0 or is counted as if it did,
    // so a data member added here would break them.
    HOSTSDK_SUITE("ADM Basic Suite", 5);
    HOSTSDK_RESERVED(0, 1);
    void (*ShowErrorAlert)(const char* text);                                  // 2
    void (*ShowMessageAlert)(const char* text);                                // 3
    HOSTSDK_RESERVED(4, 4);
    int32_t (*IsPointInWorkArea)(const DialogPoint* point, DialogRect* area);  // 5
    HOSTSDK_RESERVED(6, 9);
    // The file slots copy the chosen path into path, cut to pathSize - 1 bytes.
    int32_t (*AskOpenFile)(const char* title, const char* filter, const char* initialPath, int32_t unused,
                           char* path, int32_t pathSize);                      // 10
    // pathSize counts the terminating zero: a buffer of 260 bytes takes 259 bytes of path. A path
    // that fills the buffer exactly may have been cut, and since the cut is made by bytes it can
    // fall inside a multi-byte character.
    int32_t (*AskFolder)(const char* title, const char* initialPath, char* path, int32_t pathSize);  // 11
    // The fourth argument is the default file name, where AskOpenFile has an unused number. A
    // literal 0 compiles in both places, so a call copied from one to the other needs its
    // arguments checked.
    int32_t (*AskSaveFile)(const char* title, const char* filter, const char* initialPath,
                           const char* defaultName, char* path, int32_t pathSize);  // 12
    // The starting colour is read through `seed` and the result goes to a separate record, so the
    // caller still has the old colour to return to.
    int32_t (*ChooseColour)(int32_t h, int32_t v, const DialogRGB* seed, DialogRGB* chosen);  // 13
    // The unit code is the second argument. Both are int32_t, so a call with the two exchanged
    // compiles without a warning.
    HostError (*SetAppUnits)(int32_t unused, int32_t unitCode);                // 14
    int32_t (*GetAppUnits)();                                                  // 15
    HOSTSDK_RESERVED(16, 22);
    // This function and GetScreenArea have the same signature. If their slots were exchanged every
    // call would still compile and give the wrong rectangle, which is the kind of mistake the slot
    // checks catch.
    int32_t (*GetWorkArea)(DialogRect* area);                                  // 23
    int32_t (*GetScreenArea)(DialogRect* area);                                // 24
    int32_t (*SetPluginCursor)(PluginRef plugin, int32_t cursorId);            // 25
    HOSTSDK_RESERVED(26, 29);
    // The new list comes back through the pointer and not as the result. It is an ordinary
    // ListRef, so the list and entry suites fill it before ShowPopupMenuList displays it.
    // DestroyPopupMenuList ends its life and comes last, after any entry of it has been read.
    int32_t (*CreatePopupMenuList)(ListRef* list);                             // 30
    // `window` has the untyped form that DialogGetWindowRef returns, so the compiler also accepts
    // a DialogRef here if that is a pointer. The position is two plain numbers and not a
    // DialogPoint.
    int32_t (*ShowPopupMenuList)(ListRef list, void* window, int32_t h, int32_t v);  // 31
    int32_t (*DestroyPopupMenuList)(ListRef list);                             // 32
};

// ---- "ADM Dialog Suite" 3: slots 0 to 77 -----------------------------------------

struct ADMDialogSuite {
    HOSTSDK_SUITE("ADM Dialog Suite", 3);
    // The arguments are the same as those of DialogModal, but this call hands back a dialog that
    // the caller keeps and later gives to DialogDestroy. `init` is where the items can be found
    // and set up, and it reports failure by its HostError. No release procedure goes with
    // `userData`, so its lifetime stays the caller's concern.
    DialogRef (*DialogCreate)(PluginRef plugin, const char* name, int32_t resourceId, int32_t style,
                              DialogInitProc init, void* userData);             // 0
    // Runs a modal dialog; returns the id of the item that ended it.
    int32_t (*DialogModal)(PluginRef plugin, const char* name, int32_t resourceId, int32_t style,
                           DialogInitProc init, void* userData);                // 1
    HOSTSDK_RESERVED(2, 2);
    void (*DialogDestroy)(DialogRef dialog);                                    // 3
    // The current procedure can be read with DialogGetDrawProc before it is replaced, and put back
    // later.
    void (*DialogSetDrawProc)(DialogRef dialog, DialogDrawProc proc);           // 4
    DialogDrawProc (*DialogGetDrawProc)(DialogRef dialog);                      // 5
    // It takes the same two arguments as a DialogDrawProc, so a draw procedure can pass them on to
    // get the standard drawing and then add its own on top.
    void (*DialogDefaultDraw)(DialogRef dialog, DrawerRef drawer);              // 6
    HOSTSDK_RESERVED(7, 17);
    // A dialog's notify procedure receives the dialog alone. It has no notifier to ask for the
    // type of event, as an item's procedure has.
    void (*DialogSetNotifyProc)(DialogRef dialog, DialogNotifyProc proc);       // 18
    DialogNotifyProc (*DialogGetNotifyProc)(DialogRef dialog);                  // 19
    HOSTSDK_RESERVED(20, 21);
    // This is the pointer by which the procedures find their own state, since they are plain
    // function pointers and can capture nothing. DialogGetUserData returns it untyped, so the cast
    // back must name the type that was stored.
    void (*DialogSetUserData)(DialogRef dialog, void* userData);                // 22
    void* (*DialogGetUserData)(DialogRef dialog);                               // 23
    HOSTSDK_RESERVED(24, 25);
    PluginRef (*DialogGetPluginRef)(DialogRef dialog);                          // 26
    void* (*DialogGetWindowRef)(DialogRef dialog);                              // 27
    HOSTSDK_RESERVED(28, 29);
    void (*DialogShow)(DialogRef dialog, int32_t show);                         // 30
    int32_t (*DialogIsVisible)(DialogRef dialog);                               // 31
    HOSTSDK_RESERVED(32, 35);
    void (*DialogSetLocalRect)(DialogRef dialog, const DialogRect* rect);       // 36
    void (*DialogGetLocalRect)(DialogRef dialog, DialogRect* rect);             // 37
    void (*DialogSetBoundsRect)(DialogRef dialog, const DialogRect* rect);      // 38
    void (*DialogGetBoundsRect)(DialogRef dialog, DialogRect* rect);            // 39
    void (*DialogMove)(DialogRef dialog, int32_t x, int32_t y);                 // 40
    // It takes a width and a height, while the rectangles hold coordinates. A rectangle from left
    // 10 to right 110 is 100 wide, and passing its `right` would make the dialog 10 pixels too
    // wide.
    void (*DialogSize)(DialogRef dialog, int32_t width, int32_t height);        // 41
    HOSTSDK_RESERVED(42, 45);
    void (*DialogInvalidate)(DialogRef dialog);                                 // 46
    HOSTSDK_RESERVED(47, 47);
    void (*DialogUpdate)(DialogRef dialog);                                     // 48
    HOSTSDK_RESERVED(49, 52);
    void (*DialogSetText)(DialogRef dialog, const char* text);                  // 53
    HOSTSDK_RESERVED(54, 67);
    // The id is the number given when the item was created. The same numbers name the default and
    // the cancel item and serve as a modal dialog's result, so they need to be unique within a
    // dialog.
    ItemRef (*DialogGetItem)(DialogRef dialog, int32_t itemId);                 // 68
    ItemRef (*DialogCreateItem)(DialogRef dialog, int32_t itemId, const char* type, const DialogRect* rect,
                                ItemInitProc init, void* userData);             // 69
    HOSTSDK_RESERVED(70, 72);
    void (*DialogSetDefaultItemID)(DialogRef dialog, int32_t itemId);           // 73
    int32_t (*DialogGetDefaultItemID)(DialogRef dialog);                        // 74
    void (*DialogSetCancelItemID)(DialogRef dialog, int32_t itemId);            // 75
    int32_t (*DialogGetCancelItemID)(DialogRef dialog);                         // 76
    // This is how a modal dialog is left: an item's notify procedure gets the dialog from
    // ItemGetDialog and passes an item id here, and DialogModal then returns that id to the code
    // that opened the dialog.
    int32_t (*DialogEndModal)(DialogRef dialog, int32_t itemId);                // 77
};

// ---- "ADM Item Suite" 4: slots 0 to 109 ------------------------------------------

struct ADMItemSuite {
    HOSTSDK_SUITE("ADM Item Suite", 4);
    // The arguments match DialogCreateItem of the dialog suite one for one. An item made by either
    // is an ItemRef that the rest of this record works on.
    ItemRef (*ItemCreate)(DialogRef dialog, int32_t itemId, const char* type, const DialogRect* rect,
                          ItemInitProc init, void* userData);                   // 0
    void (*ItemDestroy)(ItemRef item);                                          // 1
    void (*ItemSetDrawProc)(ItemRef item, ItemDrawProc proc);                   // 2
    ItemDrawProc (*ItemGetDrawProc)(ItemRef item);                              // 3
    void (*ItemDefaultDraw)(ItemRef item, DrawerRef drawer);                    // 4
    // The procedure's result decides whether the item acts on the event afterwards. One that has
    // already called ItemDefaultTrack itself should return 0, or the item can handle the same
    // event twice.
    void (*ItemSetTrackProc)(ItemRef item, ItemTrackProc proc);                 // 5
    ItemTrackProc (*ItemGetTrackProc)(ItemRef item);                            // 6
    int32_t (*ItemDefaultTrack)(ItemRef item, TrackerRef tracker);              // 7
    void (*ItemSetMask)(ItemRef item, int32_t mask);                            // 8
    int32_t (*ItemGetMask)(ItemRef item);                                       // 9
    // The procedure gets a notifier with the item. NotifierIsType with kUserChangedNotifier tells
    // a change made by the user from other notifications.
    void (*ItemSetNotifyProc)(ItemRef item, ItemNotifyProc proc);               // 10
    ItemNotifyProc (*ItemGetNotifyProc)(ItemRef item);                          // 11
    void (*ItemDefaultNotify)(ItemRef item, NotifierRef notifier);              // 12
    // ItemNotify and ItemDefaultNotify have the same signature and adjoining slots, so only the
    // slot check on this one keeps the two from being exchanged unnoticed.
    void (*ItemNotify)(ItemRef item, NotifierRef notifier);                     // 13
    HOSTSDK_RESERVED(14, 17);
    // Both procedures are given the timer as well as the item, so one procedure can serve several
    // timers by comparing the handle. The handle returned here has to be kept if the timer is to
    // be stopped by ItemAbortTimer.
    TimerRef (*ItemCreateTimer)(ItemRef item, int32_t milliseconds, int32_t actionMask, ItemTimerProc proc,
                                ItemTimerAbortProc abortProc);                  // 18
    void (*ItemAbortTimer)(ItemRef item, TimerRef timer);                       // 19
    void (*ItemSetUserData)(ItemRef item, void* userData);                      // 20
    void* (*ItemGetUserData)(ItemRef item);                                     // 21
    int32_t (*ItemGetID)(ItemRef item);                                         // 22
    DialogRef (*ItemGetDialog)(ItemRef item);                                   // 23
    HOSTSDK_RESERVED(24, 24);
    // This leads from a list item to its entries: the functions of the list suite take the ListRef
    // and not the ItemRef. ListGetItem goes the other way.
    ListRef (*ItemGetList)(ItemRef item);                                       // 25
    // The second argument is an index among the item's children, not an item id as in
    // DialogGetItem.
    ItemRef (*ItemGetChildItem)(ItemRef item, int32_t index);                   // 26
    HOSTSDK_RESERVED(27, 27);
    PluginRef (*ItemGetPluginRef)(ItemRef item);                                // 28
    HOSTSDK_RESERVED(29, 29);
    // Compare the result with the type names by content, with strcmp for example. Equal strings in
    // the host and the plug-in can lie at different addresses, so comparing the pointers may fail.
    const char* (*ItemGetType)(ItemRef item);                                   // 30
    void (*ItemSetStyle)(ItemRef item, int32_t style);                          // 31
    int32_t (*ItemGetStyle)(ItemRef item);                                      // 32
    void (*ItemShow)(ItemRef item, int32_t show);                               // 33
    int32_t (*ItemIsVisible)(ItemRef item);                                     // 34
    void (*ItemEnable)(ItemRef item, int32_t enable);                           // 35
    int32_t (*ItemIsEnabled)(ItemRef item);                                     // 36
    void (*ItemActivate)(ItemRef item);                                         // 37
    HOSTSDK_RESERVED(38, 40);
    void (*ItemSetLocalRect)(ItemRef item, const DialogRect* rect);             // 41
    void (*ItemGetLocalRect)(ItemRef item, DialogRect* rect);                   // 42
    void (*ItemSetBoundsRect)(ItemRef item, const DialogRect* rect);            // 43
    void (*ItemGetBoundsRect)(ItemRef item, DialogRect* rect);                  // 44
    // The size comes back in a DialogPoint, so its two members are extents here and not a
    // position. They suit ItemSize, which takes a width and a height.
    void (*ItemGetBestSize)(ItemRef item, DialogPoint* size);                   // 45
    HOSTSDK_RESERVED(46, 46);
    void (*ItemSize)(ItemRef item, int32_t width, int32_t height);              // 47
    // The four conversions work in place: one pointer carries both the input and the result. Copy
    // the point or rectangle first if the old coordinates are still needed, and do not convert the
    // same one twice.
    void (*ItemLocalToScreenPoint)(ItemRef item, DialogPoint* point);           // 48
    void (*ItemScreenToLocalPoint)(ItemRef item, DialogPoint* point);           // 49
    void (*ItemLocalToScreenRect)(ItemRef item, DialogRect* rect);              // 50
    void (*ItemScreenToLocalRect)(ItemRef item, DialogRect* rect);              // 51
    void (*ItemInvalidate)(ItemRef item);                                       // 52
    HOSTSDK_RESERVED(53, 53);
    void (*ItemUpdate)(ItemRef item);                                           // 54
    // The PluginRef is unused but still has to be passed, since it holds the place before the
    // cursor id. The getter writes the id through a pointer, unlike ItemGetPictureID, which
    // returns it.
    int32_t (*ItemSetCursorID)(ItemRef item, PluginRef unused, int32_t cursorId);  // 55
    void (*ItemGetCursorID)(ItemRef item, PluginRef unused, int32_t* cursorId);    // 56
    // An item has separate picture ids for its ordinary, selected and disabled looks, each with
    // its own pair of functions. Changing an icon altogether means setting each of them that the
    // item uses.
    void (*ItemSetPictureID)(ItemRef item, int32_t pictureId);                  // 57
    int32_t (*ItemGetPictureID)(ItemRef item);                                  // 58
    void (*ItemSetSelectedPictureID)(ItemRef item, int32_t pictureId);          // 59
    int32_t (*ItemGetSelectedPictureID)(ItemRef item);                          // 60
    void (*ItemSetDisabledPictureID)(ItemRef item, int32_t pictureId);          // 61
    int32_t (*ItemGetDisabledPictureID)(ItemRef item);                          // 62
    void (*ItemSetTipString)(ItemRef item, const char* tip);                    // 63
    // There is no function for the length of a tip, as ItemGetTextLength is for the text, so the
    // buffer's size has to be chosen beforehand.
    void (*ItemGetTipString)(ItemRef item, char* buffer, int32_t length);       // 64
    HOSTSDK_RESERVED(65, 69);
    void (*ItemSetFont)(ItemRef item, int32_t fontCode);                        // 70
    int32_t (*ItemGetFont)(ItemRef item);                                       // 71
    void (*ItemSetText)(ItemRef item, const char* text);                        // 72
    // Nothing is returned, so the call itself does not tell whether the text fitted.
    // ItemGetTextLength gives the measure for the buffer, with room to be added for the
    // terminating zero.
    void (*ItemGetText)(ItemRef item, char* buffer, int32_t length);            // 73
    int32_t (*ItemGetTextLength)(ItemRef item);                                 // 74
    void (*ItemSetMaxTextLength)(ItemRef item, int32_t length);                 // 75
    HOSTSDK_RESERVED(76, 79);
    void (*ItemSetJustify)(ItemRef item, int32_t justify);                      // 80
    int32_t (*ItemGetJustify)(ItemRef item);                                    // 81
    void (*ItemSetUnits)(ItemRef item, int32_t unitCode);                       // 82
    int32_t (*ItemGetUnits)(ItemRef item);                                      // 83
    void (*ItemSetPrecision)(ItemRef item, int32_t decimals);                   // 84
    int32_t (*ItemGetPrecision)(ItemRef item);                                  // 85
    void (*ItemSetBooleanValue)(ItemRef item, int32_t value);                   // 86
    int32_t (*ItemGetBooleanValue)(ItemRef item);                               // 87
    // For a slider or scroll bar this is the position. The scroller code keeps it whole:
    // HeldScrollerPosition clamps a computed position to the range and rounds it with std::lround,
    // so 4.5 becomes 5.
    void (*ItemSetIntValue)(ItemRef item, int32_t value);                       // 88
    int32_t (*ItemGetIntValue)(ItemRef item);                                   // 89
    HOSTSDK_RESERVED(90, 91);
    // The value is in points, so a length in inches is multiplied by 72 first: half an inch is
    // passed as 36.
    void (*ItemSetFloatValue)(ItemRef item, float points);                      // 92
    float (*ItemGetFloatValue)(ItemRef item);                                   // 93
    // The scroller code reads the range as floats. A float holds whole numbers exactly up to
    // 16777216, so larger limits can be rounded there.
    void (*ItemSetMinIntValue)(ItemRef item, int32_t value);                    // 94
    int32_t (*ItemGetMinIntValue)(ItemRef item);                                // 95
    HOSTSDK_RESERVED(96, 97);
    void (*ItemSetMaxIntValue)(ItemRef item, int32_t value);                    // 98
    int32_t (*ItemGetMaxIntValue)(ItemRef item);                                // 99
    void (*ItemSetMinFloatValue)(ItemRef item, float points);                   // 100
    float (*ItemGetMinFloatValue)(ItemRef item);                                // 101
    HOSTSDK_RESERVED(102, 103);
    // A fractional maximum can still be reached on a slider or scroll bar, because
    // HighestScrollerPosition adds 0.9999 and truncates: 10.5 gives 11, while 10 stays 10.
    void (*ItemSetMaxFloatValue)(ItemRef item, float points);                   // 104
    float (*ItemGetMaxFloatValue)(ItemRef item);                                // 105
    // A press on an arrow button moves by this step, rounded and at least 1: 2.5 moves by 3, and
    // 0.25 rounds to 0 but still moves by 1. A slider has no arrows, so a press on it does not use
    // the step.
    void (*ItemSetSmallIncrement)(ItemRef item, float step);                    // 106
    float (*ItemGetSmallIncrement)(ItemRef item);                               // 107
    // On a scroll bar this is both the step of a press beside the thumb and the page that sets the
    // thumb's length. With a range of 0 to 90 and an increment of 10, the thumb is 10 / (90 + 10),
    // a tenth of the track. A slider's thumb does not depend on it.
    void (*ItemSetLargeIncrement)(ItemRef item, float step);                    // 108
    float (*ItemGetLargeIncrement)(ItemRef item);                               // 109
};

// ---- "ADM Drawer Suite" 7: slots 0 to 63 -----------------------------------------

struct ADMDrawerSuite {
    // A drawer reaches the code as an argument of a draw procedure or from ImageBeginDrawer. It
    // carries settings from call to call: colour, font and draw mode are set first and the drawing
    // calls name none of them, so each piece of drawing should set what it relies on.
    HOSTSDK_SUITE("ADM Drawer Suite", 7);
    HOSTSDK_RESERVED(0, 0);
    void (*DrawerClear)(DrawerRef drawer);                                      // 1
    void (*DrawerGetBoundsRect)(DrawerRef drawer, DialogRect* rect);            // 2
    HOSTSDK_RESERVED(3, 14);
    void (*DrawerSetRGBColour)(DrawerRef drawer, const DialogRGB* colour);      // 15
    HOSTSDK_RESERVED(16, 16);
    void (*DrawerSetColour)(DrawerRef drawer, int32_t colourCode);              // 17
    HOSTSDK_RESERVED(18, 18);
    int32_t (*DrawerSetDrawMode)(DrawerRef drawer, int32_t mode);               // 19
    HOSTSDK_RESERVED(20, 20);
    int32_t (*DrawerSetFont)(DrawerRef drawer, int32_t fontCode);               // 21
    HOSTSDK_RESERVED(22, 23);
    void (*DrawerDrawLine)(DrawerRef drawer, const DialogPoint* a, const DialogPoint* b);        // 24
    // The points come as a bare array, so `count` is the only bound on what is read and must not
    // exceed the number of points there.
    void (*DrawerFramePolygon)(DrawerRef drawer, const DialogPoint* points, int32_t count);      // 25
    void (*DrawerFillPolygon)(DrawerRef drawer, const DialogPoint* points, int32_t count);       // 26
    void (*DrawerFrameRect)(DrawerRef drawer, const DialogRect* rect);          // 27
    void (*DrawerFillRect)(DrawerRef drawer, const DialogRect* rect);           // 28
    HOSTSDK_RESERVED(29, 29);
    void (*DrawerDrawSunkenRect)(DrawerRef drawer, const DialogRect* rect);     // 30
    void (*DrawerDrawRaisedRect)(DrawerRef drawer, const DialogRect* rect);     // 31
    HOSTSDK_RESERVED(32, 33);
    void (*DrawerFillOval)(DrawerRef drawer, const DialogRect* rect);           // 34
    HOSTSDK_RESERVED(35, 36);
    // The picture is named by the plug-in together with the id, so the id alone is not enough. The
    // point gives a place; DrawerDrawPictureCentred takes a rectangle to centre in instead.
    void (*DrawerDrawPictureAt)(DrawerRef drawer, PluginRef plugin, int32_t pictureId, const DialogPoint* at);  // 37
    void (*DrawerDrawPictureCentred)(DrawerRef drawer, PluginRef plugin, int32_t pictureId,
                                     const DialogRect* rect);                   // 38
    HOSTSDK_RESERVED(39, 45);
    // The width belongs to the drawer's font, so DrawerSetFont has to come before measuring, and
    // the same font must still be set when the text is drawn.
    int32_t (*DrawerGetTextWidth)(DrawerRef drawer, const char* text);          // 46
    HOSTSDK_RESERVED(47, 48);
    // The text ends on the point's line (its top is one font height above).
    void (*DrawerDrawText)(DrawerRef drawer, const char* text, const DialogPoint* at);          // 49
    HOSTSDK_RESERVED(50, 50);
    // The point is the top left here, while DrawerDrawText takes the line on which the text ends.
    // With a font 12 pixels high and a point at v = 40, this text covers 40 to 52 and that of
    // DrawerDrawText 28 to 40. The signatures are the same, so changing one call for the other
    // means moving the point.
    void (*DrawerDrawTextAt)(DrawerRef drawer, const char* text, const DialogPoint* topLeft);    // 51
    HOSTSDK_RESERVED(52, 52);
    // The name is spelt "Centered" here and "Centred" in DrawerDrawPictureCentred. The slot checks
    // use the same spellings, so renaming either means changing both places.
    void (*DrawerDrawTextCentered)(DrawerRef drawer, const char* text, const DialogRect* rect);  // 53
    HOSTSDK_RESERVED(54, 62);
    void (*DrawerDrawImage)(DrawerRef drawer, ImageRef image, const DialogPoint* at);           // 63
};

// ---- "ADM Notifier Suite" 1: slots 0 to 3 ----------------------------------------

struct ADMNotifierSuite {
    HOSTSDK_SUITE("ADM Notifier Suite", 1);
    ItemRef (*NotifierGetItem)(NotifierRef notifier);                           // 0
    // The slot needs its own member although it repeats slot 0: leaving it out would move
    // NotifierIsType from slot 2 to slot 1.
    ItemRef (*NotifierGetItemAlias)(NotifierRef notifier);                      // 1: the same function
    // The type is matched by its name, and the result is a number used as a yes or no.
    // NotifierGetType copies the name out instead, for code that wants to keep or show it.
    int32_t (*NotifierIsType)(NotifierRef notifier, const char* type);          // 2
    int32_t (*NotifierGetType)(NotifierRef notifier, char* buffer, int32_t length);  // 3
};

// ---- "ADM Icon Suite" 1 and "ADM Dialog Group Suite" 1: no slot is used ------------

struct ADMIconSuite { HOSTSDK_SUITE("ADM Icon Suite", 1); };
// Neither of these two records appears in the checks below. A struct without data members still
// has a size of 1 in C++, so a check for 0 slots would fail.
struct ADMDialogGroupSuite { HOSTSDK_SUITE("ADM Dialog Group Suite", 1); };

// ---- "ADM List Suite" 1: slots 0 to 31 -------------------------------------------

struct ADMListSuite {
    HOSTSDK_SUITE("ADM List Suite", 1);
    HOSTSDK_RESERVED(0, 1);
    ItemRef (*ListGetItem)(ListRef list);                                       // 2
    HOSTSDK_RESERVED(3, 6);
    // The procedures for drawing, tracking and notifying are set once for the list and not on each
    // entry. They tell the entries apart by the EntryRef they are given, through its id, user data
    // or value.
    void (*ListSetEntryDrawProc)(ListRef list, EntryDrawProc proc);             // 7
    HOSTSDK_RESERVED(8, 8);
    void (*ListSetEntryTrackProc)(ListRef list, EntryTrackProc proc);           // 9
    HOSTSDK_RESERVED(10, 10);
    void (*ListSetEntryNotifyProc)(ListRef list, EntryNotifyProc proc);         // 11
    HOSTSDK_RESERVED(12, 16);
    void (*ListSetEntryHeight)(ListRef list, int32_t height);                   // 17
    HOSTSDK_RESERVED(18, 18);
    void (*ListSetEntryRect)(ListRef list, const DialogRect* rect);             // 19
    void (*ListGetEntryRect)(ListRef list, DialogRect* rect);                   // 20
    // An index is a position, so inserting or removing an entry renumbers those behind it. Code
    // that removes several entries by index goes from the highest to the lowest, and code that has
    // to recognise an entry later keeps its id.
    EntryRef (*ListInsertEntry)(ListRef list, int32_t index);                   // 21
    void (*ListRemoveEntry)(ListRef list, int32_t index);                       // 22
    // This looks an entry up by the id set with EntrySetID, and ListIndexEntry by its position.
    // Both take an int32_t, so the compiler does not notice when one kind of number is passed for
    // the other.
    EntryRef (*ListFindEntry)(ListRef list, int32_t entryId);                   // 23
    EntryRef (*ListIndexEntry)(ListRef list, int32_t index);                    // 24
    HOSTSDK_RESERVED(25, 26);
    // The active entry and the selected entries are asked for separately, as the entry suite also
    // does with EntryIsActive and EntryIsSelected. Code must not take one for the other.
    EntryRef (*ListGetActiveEntry)(ListRef list);                               // 27
    HOSTSDK_RESERVED(28, 28);
    int32_t (*ListNumberOfEntries)(ListRef list);                               // 29
    int32_t (*ListNumberOfSelectedEntries)(ListRef list);                       // 30
    void (*ListSetEntryMask)(ListRef list, int32_t mask);                       // 31
};

// ---- "ADM Entry Suite" 2: slots 0 to 40 ------------------------------------------

struct ADMEntrySuite {
    HOSTSDK_SUITE("ADM Entry Suite", 2);
    // No position is given here, unlike in ListInsertEntry, which takes the index at which the new
    // entry goes.
    EntryRef (*EntryCreate)(ListRef list);                                      // 0
    void (*EntryDestroy)(EntryRef entry);                                       // 1
    // The three default functions have the argument lists of the entry procedures, so a procedure
    // set on the list can hand an entry on for the standard behaviour.
    void (*EntryDefaultDraw)(EntryRef entry, DrawerRef drawer);                 // 2
    int32_t (*EntryDefaultTrack)(EntryRef entry, TrackerRef tracker);           // 3
    void (*EntryDefaultNotify)(EntryRef entry, NotifierRef notifier);           // 4
    HOSTSDK_RESERVED(5, 5);
    int32_t (*EntryGetIndex)(EntryRef entry);                                   // 6
    ListRef (*EntryGetList)(EntryRef entry);                                    // 7
    // The id is the caller's own number and does not follow the position, which EntryGetIndex
    // gives. Ids have to differ within a list for ListFindEntry to single out one entry.
    void (*EntrySetID)(EntryRef entry, int32_t entryId);                        // 8
    int32_t (*EntryGetID)(EntryRef entry);                                      // 9
    void (*EntrySetUserData)(EntryRef entry, void* userData);                   // 10
    void* (*EntryGetUserData)(EntryRef entry);                                  // 11
    // It takes a flag, so it can also clear the state; ItemActivate of the item suite has no such
    // argument.
    void (*EntryActivate)(EntryRef entry, int32_t activate);                    // 12
    int32_t (*EntryIsActive)(EntryRef entry);                                   // 13
    HOSTSDK_RESERVED(14, 18);
    // The selection can only be read here: this record has no function that sets it.
    int32_t (*EntryIsSelected)(EntryRef entry);                                 // 19
    // The check mark can be set but not read back through this record, so code that toggles it has
    // to keep the state itself.
    void (*EntryCheck)(EntryRef entry, int32_t check);                          // 20
    HOSTSDK_RESERVED(21, 21);
    void (*EntryMakeSeparator)(EntryRef entry, int32_t unused);                 // 22
    HOSTSDK_RESERVED(23, 23);
    void (*EntryGetLocalRect)(EntryRef entry, DialogRect* rect);                // 24
    void (*EntryGetBoundsRect)(EntryRef entry, DialogRect* rect);               // 25
    HOSTSDK_RESERVED(26, 29);
    void (*EntryInvalidate)(EntryRef entry);                                    // 30
    HOSTSDK_RESERVED(31, 32);
    void (*EntrySetValue)(EntryRef entry, int32_t value);                       // 33
    int32_t (*EntryGetValue)(EntryRef entry);                                   // 34
    HOSTSDK_RESERVED(35, 38);
    void (*EntrySetText)(EntryRef entry, const char* text);                     // 39
    // There is no length function for an entry's text, so the buffer has to be large enough from
    // the start.
    void (*EntryGetText)(EntryRef entry, char* buffer, int32_t length);         // 40
};

// ---- "ADM Tracker Suite" 2: slots 0 to 7 -----------------------------------------

struct ADMTrackerSuite {
    // A track procedure gets a TrackerRef and asks these functions about the event: usually the
    // action first, since it decides whether the point and the modifiers matter, and then returns
    // whether the item or entry should handle it too.
    HOSTSDK_SUITE("ADM Tracker Suite", 2);
    void (*TrackerGetPoint)(TrackerRef tracker, DialogPoint* point);            // 0
    int32_t (*TrackerGetAction)(TrackerRef tracker);                            // 1
    int32_t (*TrackerGetModifiers)(TrackerRef tracker);                         // 2
    HOSTSDK_RESERVED(3, 3);
    // The mask is made from the kMod bits, and TrackerGetModifiers gives them all at once for code
    // that tests several combinations.
    int32_t (*TrackerTestModifier)(TrackerRef tracker, int32_t mask);           // 4
    HOSTSDK_RESERVED(5, 6);
    int32_t (*TrackerIsDragging)(TrackerRef tracker);                           // 7
};

// ---- "ADM Image Suite" 1: slots 0 to 9 -------------------------------------------

struct ADMImageSuite {
    HOSTSDK_SUITE("ADM Image Suite", 1);
    // The size fixes the layout of the pixels, since rows follow each other without padding. In an
    // image 5 pixels wide a row takes 15 bytes, and the pixel at column 2 of row 1 starts at byte
    // (1 * 5 + 2) * 3 = 21.
    ImageRef (*ImageCreate)(int32_t width, int32_t height);                     // 0
    void (*ImageDestroy)(ImageRef image);                                       // 1
    HOSTSDK_RESERVED(2, 5);
    // 3 bytes a pixel (red, green, blue), rows from the top, no padding.
    uint8_t* (*ImageBeginBaseAddressAccess)(ImageRef image);                    // 6
    // It closes the access that ImageBeginBaseAddressAccess opened. The pixel pointer should not
    // be used after it, and every way out of the code in between has to reach it.
    void (*ImageEndBaseAddressAccess)(ImageRef image);                          // 7
    // The drawer returned works with the whole drawer suite, so the code that paints a dialog can
    // also paint an image. ImageEndDrawer takes the image and not the drawer, and after it the
    // drawer should be dropped.
    DrawerRef (*ImageBeginDrawer)(ImageRef image);                              // 8
    void (*ImageEndDrawer)(ImageRef image);                                     // 9
};

// ---- "ADM Host Suite" 6: slots 0 to 17 -------------------------------------------

struct ADMHostSuite {
    HOSTSDK_SUITE("ADM Host Suite", 6);
    HOSTSDK_RESERVED(0, 16);
    // The name goes into the caller's buffer and nothing is returned, so `size` must be the
    // buffer's real size.
    void (*GetAppName)(char* buffer, int32_t size);                             // 17
};
// clang-format on

#undef HOSTSDK_RESERVED

// ---- Slot positions ----------------------------------------------------------------

#define HOSTSDK_SLOT(SUITE, FIELD, N) \
    static_assert(offsetof(SUITE, FIELD) == (N) * sizeof(void*), #SUITE "." #FIELD " is not slot " #N)
// The offset checks alone would miss a member added after the last one; this check on the whole
// size catches it. Both count in pointers and so hold for 32 and 64 bits: 33 slots are 132 or 264
// bytes.
#define HOSTSDK_SLOTS(SUITE, N) static_assert(sizeof(SUITE) == (N) * sizeof(void*), #SUITE " has not " #N " slots")

HOSTSDK_SLOTS(ADMBasicSuite, 33);
HOSTSDK_SLOT(ADMBasicSuite, ShowErrorAlert, 2);
HOSTSDK_SLOT(ADMBasicSuite, ShowMessageAlert, 3);
HOSTSDK_SLOT(ADMBasicSuite, IsPointInWorkArea, 5);
// A field behind a reserved range also checks the range's length. If slots 6 to 9 were written as
// 6 to 8, AskOpenFile would land on slot 9 and the build would stop here with its name.
HOSTSDK_SLOT(ADMBasicSuite, AskOpenFile, 10);
HOSTSDK_SLOT(ADMBasicSuite, AskFolder, 11);
HOSTSDK_SLOT(ADMBasicSuite, AskSaveFile, 12);
HOSTSDK_SLOT(ADMBasicSuite, ChooseColour, 13);
HOSTSDK_SLOT(ADMBasicSuite, SetAppUnits, 14);
HOSTSDK_SLOT(ADMBasicSuite, GetAppUnits, 15);
HOSTSDK_SLOT(ADMBasicSuite, GetWorkArea, 23);
HOSTSDK_SLOT(ADMBasicSuite, GetScreenArea, 24);
HOSTSDK_SLOT(ADMBasicSuite, SetPluginCursor, 25);
HOSTSDK_SLOT(ADMBasicSuite, CreatePopupMenuList, 30);
HOSTSDK_SLOT(ADMBasicSuite, ShowPopupMenuList, 31);
HOSTSDK_SLOT(ADMBasicSuite, DestroyPopupMenuList, 32);

// Every function of this suite has its own check, so two members of the same type cannot change
// places unnoticed, DialogSetLocalRect and DialogSetBoundsRect for instance.
HOSTSDK_SLOTS(ADMDialogSuite, 78);
HOSTSDK_SLOT(ADMDialogSuite, DialogCreate, 0);
HOSTSDK_SLOT(ADMDialogSuite, DialogModal, 1);
HOSTSDK_SLOT(ADMDialogSuite, DialogDestroy, 3);
HOSTSDK_SLOT(ADMDialogSuite, DialogSetDrawProc, 4);
HOSTSDK_SLOT(ADMDialogSuite, DialogGetDrawProc, 5);
HOSTSDK_SLOT(ADMDialogSuite, DialogDefaultDraw, 6);
HOSTSDK_SLOT(ADMDialogSuite, DialogSetNotifyProc, 18);
HOSTSDK_SLOT(ADMDialogSuite, DialogGetNotifyProc, 19);
HOSTSDK_SLOT(ADMDialogSuite, DialogSetUserData, 22);
HOSTSDK_SLOT(ADMDialogSuite, DialogGetUserData, 23);
HOSTSDK_SLOT(ADMDialogSuite, DialogGetPluginRef, 26);
HOSTSDK_SLOT(ADMDialogSuite, DialogGetWindowRef, 27);
HOSTSDK_SLOT(ADMDialogSuite, DialogShow, 30);
HOSTSDK_SLOT(ADMDialogSuite, DialogIsVisible, 31);
HOSTSDK_SLOT(ADMDialogSuite, DialogSetLocalRect, 36);
HOSTSDK_SLOT(ADMDialogSuite, DialogGetLocalRect, 37);
HOSTSDK_SLOT(ADMDialogSuite, DialogSetBoundsRect, 38);
HOSTSDK_SLOT(ADMDialogSuite, DialogGetBoundsRect, 39);
HOSTSDK_SLOT(ADMDialogSuite, DialogMove, 40);
HOSTSDK_SLOT(ADMDialogSuite, DialogSize, 41);
HOSTSDK_SLOT(ADMDialogSuite, DialogInvalidate, 46);
HOSTSDK_SLOT(ADMDialogSuite, DialogUpdate, 48);
HOSTSDK_SLOT(ADMDialogSuite, DialogSetText, 53);
HOSTSDK_SLOT(ADMDialogSuite, DialogGetItem, 68);
HOSTSDK_SLOT(ADMDialogSuite, DialogCreateItem, 69);
HOSTSDK_SLOT(ADMDialogSuite, DialogSetDefaultItemID, 73);
HOSTSDK_SLOT(ADMDialogSuite, DialogGetDefaultItemID, 74);
HOSTSDK_SLOT(ADMDialogSuite, DialogSetCancelItemID, 75);
HOSTSDK_SLOT(ADMDialogSuite, DialogGetCancelItemID, 76);
HOSTSDK_SLOT(ADMDialogSuite, DialogEndModal, 77);

// This suite is pinned at intervals. A pinned field fixes how many slots lie before it; the order
// of the fields between two pins is read from the slot numbers beside them, so keep those numbers
// right when editing.
HOSTSDK_SLOTS(ADMItemSuite, 110);
HOSTSDK_SLOT(ADMItemSuite, ItemCreate, 0);
HOSTSDK_SLOT(ADMItemSuite, ItemNotify, 13);
HOSTSDK_SLOT(ADMItemSuite, ItemCreateTimer, 18);
HOSTSDK_SLOT(ADMItemSuite, ItemAbortTimer, 19);
HOSTSDK_SLOT(ADMItemSuite, ItemSetUserData, 20);
HOSTSDK_SLOT(ADMItemSuite, ItemGetID, 22);
HOSTSDK_SLOT(ADMItemSuite, ItemGetDialog, 23);
HOSTSDK_SLOT(ADMItemSuite, ItemGetList, 25);
HOSTSDK_SLOT(ADMItemSuite, ItemGetChildItem, 26);
HOSTSDK_SLOT(ADMItemSuite, ItemGetPluginRef, 28);
HOSTSDK_SLOT(ADMItemSuite, ItemGetType, 30);
HOSTSDK_SLOT(ADMItemSuite, ItemShow, 33);
HOSTSDK_SLOT(ADMItemSuite, ItemActivate, 37);
HOSTSDK_SLOT(ADMItemSuite, ItemSetLocalRect, 41);
HOSTSDK_SLOT(ADMItemSuite, ItemGetBoundsRect, 44);
HOSTSDK_SLOT(ADMItemSuite, ItemGetBestSize, 45);
HOSTSDK_SLOT(ADMItemSuite, ItemSize, 47);
HOSTSDK_SLOT(ADMItemSuite, ItemScreenToLocalRect, 51);
HOSTSDK_SLOT(ADMItemSuite, ItemInvalidate, 52);
HOSTSDK_SLOT(ADMItemSuite, ItemUpdate, 54);
HOSTSDK_SLOT(ADMItemSuite, ItemSetCursorID, 55);
HOSTSDK_SLOT(ADMItemSuite, ItemSetPictureID, 57);
HOSTSDK_SLOT(ADMItemSuite, ItemGetDisabledPictureID, 62);
HOSTSDK_SLOT(ADMItemSuite, ItemGetTipString, 64);
HOSTSDK_SLOT(ADMItemSuite, ItemSetFont, 70);
HOSTSDK_SLOT(ADMItemSuite, ItemSetText, 72);
HOSTSDK_SLOT(ADMItemSuite, ItemSetMaxTextLength, 75);
HOSTSDK_SLOT(ADMItemSuite, ItemSetJustify, 80);
HOSTSDK_SLOT(ADMItemSuite, ItemSetUnits, 82);
HOSTSDK_SLOT(ADMItemSuite, ItemSetPrecision, 84);
HOSTSDK_SLOT(ADMItemSuite, ItemSetBooleanValue, 86);
HOSTSDK_SLOT(ADMItemSuite, ItemSetIntValue, 88);
HOSTSDK_SLOT(ADMItemSuite, ItemSetFloatValue, 92);
HOSTSDK_SLOT(ADMItemSuite, ItemSetMinIntValue, 94);
HOSTSDK_SLOT(ADMItemSuite, ItemSetMaxIntValue, 98);
HOSTSDK_SLOT(ADMItemSuite, ItemSetMinFloatValue, 100);
HOSTSDK_SLOT(ADMItemSuite, ItemSetMaxFloatValue, 104);
HOSTSDK_SLOT(ADMItemSuite, ItemSetSmallIncrement, 106);
// The last function is pinned along with the size: slot 109 is the end of 110 slots, as they count
// from 0.
HOSTSDK_SLOT(ADMItemSuite, ItemGetLargeIncrement, 109);

HOSTSDK_SLOTS(ADMDrawerSuite, 64);
HOSTSDK_SLOT(ADMDrawerSuite, DrawerClear, 1);
HOSTSDK_SLOT(ADMDrawerSuite, DrawerSetRGBColour, 15);
HOSTSDK_SLOT(ADMDrawerSuite, DrawerSetColour, 17);
HOSTSDK_SLOT(ADMDrawerSuite, DrawerSetDrawMode, 19);
HOSTSDK_SLOT(ADMDrawerSuite, DrawerSetFont, 21);
HOSTSDK_SLOT(ADMDrawerSuite, DrawerDrawLine, 24);
HOSTSDK_SLOT(ADMDrawerSuite, DrawerFillRect, 28);
HOSTSDK_SLOT(ADMDrawerSuite, DrawerDrawSunkenRect, 30);
HOSTSDK_SLOT(ADMDrawerSuite, DrawerFillOval, 34);
HOSTSDK_SLOT(ADMDrawerSuite, DrawerDrawPictureAt, 37);
HOSTSDK_SLOT(ADMDrawerSuite, DrawerDrawPictureCentred, 38);
HOSTSDK_SLOT(ADMDrawerSuite, DrawerGetTextWidth, 46);
HOSTSDK_SLOT(ADMDrawerSuite, DrawerDrawText, 49);
HOSTSDK_SLOT(ADMDrawerSuite, DrawerDrawTextAt, 51);
HOSTSDK_SLOT(ADMDrawerSuite, DrawerDrawTextCentered, 53);
// Slot 63 follows the longest reserved stretch of this record, nine slots from 54 to 62, so this
// check depends on that count.
HOSTSDK_SLOT(ADMDrawerSuite, DrawerDrawImage, 63);

HOSTSDK_SLOTS(ADMNotifierSuite, 4);
HOSTSDK_SLOT(ADMNotifierSuite, NotifierIsType, 2);
HOSTSDK_SLOT(ADMNotifierSuite, NotifierGetType, 3);

HOSTSDK_SLOTS(ADMListSuite, 32);
HOSTSDK_SLOT(ADMListSuite, ListGetItem, 2);
HOSTSDK_SLOT(ADMListSuite, ListSetEntryDrawProc, 7);
HOSTSDK_SLOT(ADMListSuite, ListSetEntryTrackProc, 9);
HOSTSDK_SLOT(ADMListSuite, ListSetEntryNotifyProc, 11);
HOSTSDK_SLOT(ADMListSuite, ListSetEntryHeight, 17);
HOSTSDK_SLOT(ADMListSuite, ListSetEntryRect, 19);
HOSTSDK_SLOT(ADMListSuite, ListInsertEntry, 21);
HOSTSDK_SLOT(ADMListSuite, ListIndexEntry, 24);
HOSTSDK_SLOT(ADMListSuite, ListGetActiveEntry, 27);
HOSTSDK_SLOT(ADMListSuite, ListNumberOfEntries, 29);
HOSTSDK_SLOT(ADMListSuite, ListSetEntryMask, 31);

HOSTSDK_SLOTS(ADMEntrySuite, 41);
HOSTSDK_SLOT(ADMEntrySuite, EntryGetIndex, 6);
HOSTSDK_SLOT(ADMEntrySuite, EntrySetID, 8);
HOSTSDK_SLOT(ADMEntrySuite, EntryActivate, 12);
HOSTSDK_SLOT(ADMEntrySuite, EntryIsActive, 13);
HOSTSDK_SLOT(ADMEntrySuite, EntryIsSelected, 19);
HOSTSDK_SLOT(ADMEntrySuite, EntryMakeSeparator, 22);
HOSTSDK_SLOT(ADMEntrySuite, EntryGetLocalRect, 24);
HOSTSDK_SLOT(ADMEntrySuite, EntryInvalidate, 30);
HOSTSDK_SLOT(ADMEntrySuite, EntrySetValue, 33);
HOSTSDK_SLOT(ADMEntrySuite, EntrySetText, 39);
HOSTSDK_SLOT(ADMEntrySuite, EntryGetText, 40);

HOSTSDK_SLOTS(ADMTrackerSuite, 8);
HOSTSDK_SLOT(ADMTrackerSuite, TrackerTestModifier, 4);
HOSTSDK_SLOT(ADMTrackerSuite, TrackerIsDragging, 7);

HOSTSDK_SLOTS(ADMImageSuite, 10);
HOSTSDK_SLOT(ADMImageSuite, ImageBeginBaseAddressAccess, 6);
HOSTSDK_SLOT(ADMImageSuite, ImageEndDrawer, 9);

HOSTSDK_SLOTS(ADMHostSuite, 18);
// The seventeen reserved pointers from 0 to 16 exist only to bring this one function to slot 17,
// which is byte 136 where pointers have 8 bytes.
HOSTSDK_SLOT(ADMHostSuite, GetAppName, 17);

#undef HOSTSDK_SLOT
#undef HOSTSDK_SLOTS

}  // namespace hostsdk
