// "ADM Item Suite" of the headless dialog manager: items of every type hold
// their text, values, units, limits, pictures, bounds and procs; a user's
// change calls the notify proc with a "ADM User Changed Notifier".
// Divisions: items' types, units, numbers and text; the Item suite; events
// (masks, list rows, tracking); what a user does to an item (text, clicks,
// scrollers, entries); ItemState.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialog_model.h"
#include "hostsdk/adm_scroller.h"
#include "room.h"

namespace standin {
namespace detail {
namespace {

// ---- Items' types, units, numbers and text ----------------------------------------

// clang-format off
const char* const kItemTypes[] = {
    hostsdk::kTextStaticType,       hostsdk::kTextEditType,          hostsdk::kTextPushButtonType,
    hostsdk::kPicturePushButtonType, hostsdk::kSpinEditType,         hostsdk::kPopupListType,
    hostsdk::kTextEditPopupType,    hostsdk::kListBoxType,           hostsdk::kTextCheckBoxType,
    hostsdk::kTextRadioButtonType,  hostsdk::kPictureRadioButtonType, hostsdk::kPictureStaticType,
    hostsdk::kFrameType,            hostsdk::kUserType,              hostsdk::kScrollbarType,
    hostsdk::kSliderType,           hostsdk::kPictureCheckBoxButtonType,
};
// clang-format on

bool Is(const DmItem* item, const char* type) { return item->type == type; }

bool HasNoText(const DmItem* item) {
    return Is(item, hostsdk::kPicturePushButtonType) || Is(item, hostsdk::kListBoxType) ||
           Is(item, hostsdk::kPictureRadioButtonType) || Is(item, hostsdk::kPictureStaticType) ||
           Is(item, hostsdk::kUserType) || Is(item, hostsdk::kScrollbarType) ||
           Is(item, hostsdk::kPictureCheckBoxButtonType);
}

bool HasBoolean(const DmItem* item) {
    return Is(item, hostsdk::kTextCheckBoxType) || Is(item, hostsdk::kTextRadioButtonType) ||
           Is(item, hostsdk::kPictureRadioButtonType) || Is(item, hostsdk::kPictureCheckBoxButtonType);
}

bool HasPosition(const DmItem* item) { return Is(item, hostsdk::kSliderType) || Is(item, hostsdk::kScrollbarType); }

bool IsPushButton(const DmItem* item) {
    return Is(item, hostsdk::kTextPushButtonType) || Is(item, hostsdk::kPicturePushButtonType);
}

const char* UnitSuffix(int32_t unit) {
    switch (unit) {
        case hostsdk::kUnitPoints: return "pt";
        case hostsdk::kUnitInches: return "in";
        case hostsdk::kUnitMillimetres: return "mm";
        case hostsdk::kUnitCentimetres: return "cm";
        case hostsdk::kUnitPercent: return "%";
        default: return "";
    }
}

float ToUnit(float points, int32_t unit) {
    switch (unit) {
        case hostsdk::kUnitInches: return static_cast<float>(points * 0.013888888888888888);
        case hostsdk::kUnitMillimetres: return static_cast<float>(points * 0.35277777777777775);
        case hostsdk::kUnitCentimetres: return static_cast<float>(points * 0.035277777777777776);
        default: return points;
    }
}

float ToPoints(float value, int32_t unit) {
    switch (unit) {
        case hostsdk::kUnitInches: return static_cast<float>(value * 72.0);
        case hostsdk::kUnitMillimetres: return static_cast<float>(value * 2.834645669291339);
        case hostsdk::kUnitCentimetres: return static_cast<float>(value * 28.346456692913385);
        default: return value;
    }
}

std::string FormatItemNumber(const DmItem* item, float points) {
    const float value = ToUnit(points, item->units);
    char text[128];
    if (value == std::trunc(value)) {
        std::snprintf(text, sizeof text, "%.f", static_cast<double>(value));
    } else {
        std::snprintf(text, sizeof text, "%.*f", std::clamp(item->precision, 0, 20), static_cast<double>(value));
        std::string s = text;
        if (s.find_first_of(".,") != std::string::npos) {
            while (!s.empty() && s.back() == '0') s.pop_back();
            if (!s.empty() && (s.back() == '.' || s.back() == ',')) s.pop_back();
        }
        std::snprintf(text, sizeof text, "%s", s.c_str());
    }
    return std::string(text) + " " + UnitSuffix(item->units);
}

// False for a text that holds no number (nothing read, or not a number at
// all) and for one whose number stops at a comma, which the point locale does
// not read ("0,4" is never 0); *points is then 0.
bool ReadItemNumber(const DmItem* item, const std::string& text, float* points) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    int32_t unit = item->units;
    if (text.size() > 2) {
        const std::string tail = text.substr(text.size() - 2);
        for (int32_t u = hostsdk::kUnitPoints; u <= hostsdk::kUnitCentimetres; ++u)
            if (tail == UnitSuffix(u)) unit = u;
    }
    const bool number = end != text.c_str() && *end != ',' && !std::isnan(value);
    *points = number ? ToPoints(static_cast<float>(value), unit) : 0.0f;
    return number;
}

float ParseItemNumber(const DmItem* item, const std::string& text) {
    float points = 0.0f;
    ReadItemNumber(item, text, &points);
    return points;
}

std::string GetText(const DmItem* item) {
    if (HasNoText(item)) return "";
    if (Is(item, hostsdk::kPopupListType)) {
        const DmList* list = item->list.get();
        if (list == nullptr || list->active < 0 || list->active >= static_cast<int32_t>(list->entries.size()))
            return "";
        return list->entries[list->active]->text;
    }
    return item->text;
}

void CopyOut(const std::string& text, char* buffer, int32_t length) {
    if (buffer == nullptr || length <= 0) return;
    size_t n = std::min(text.size(), static_cast<size_t>(length - 1));
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;  // whole characters
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// The value a spin edit takes when the user leaves it: the exact value last
// set while the text still shows it, the number typed, or, for a text that
// holds none, the last value it was given.
float CommittedValue(const DmItem* item) {
    const std::string text = GetText(item);
    if (!item->exactText.empty() && text == item->exactText) return item->exactValue;
    float points = 0.0f;
    return ReadItemNumber(item, text, &points) ? points : item->exactValue;
}

// What the item's value reads as: the exact value last set while the text
// still shows it, else the text read; a spin edit's text that holds no
// number reads as the value its commit keeps.
float GetFloat(const DmItem* item) {
    if (HasPosition(item)) return static_cast<float>(item->intValue);
    if (Is(item, hostsdk::kSpinEditType)) return CommittedValue(item);
    const std::string text = GetText(item);
    if (!item->exactText.empty() && text == item->exactText) return item->exactValue;
    return ParseItemNumber(item, text);
}

void SetFloat(DmItem* item, float points) {
    float value = std::clamp(points, item->minimum, std::max(item->minimum, item->maximum));
    if (HasPosition(item)) {
        if (value == item->minimum) value = std::trunc(value);
        else if (value == item->maximum) value = std::trunc(value + 0.9999f);
        item->intValue = static_cast<int32_t>(value);
        Invalidate(item);
    }
    SetItemText(item, FormatItemNumber(item, value));
    item->exactValue = value;
    item->exactText = GetText(item);
}

// ---- Item suite -------------------------------------------------------------------

hostsdk::ItemRef ItemCreate(hostsdk::DialogRef dialogRef, int32_t id, const char* type, const hostsdk::DialogRect* rect,
                            hostsdk::ItemInitProc init, void* userData) {
    if (EnterCall("ADM Item Suite.ItemCreate") != hostsdk::kNoError) return nullptr;
    DmDialog* dialog = ToDialog(dialogRef);
    if (dialog == nullptr || type == nullptr) return nullptr;
    const bool known = std::any_of(std::begin(kItemTypes), std::end(kItemTypes),
                                   [type](const char* t) { return std::strcmp(t, type) == 0; });
    if (!known) return nullptr;
    auto item = std::make_unique<DmItem>();
    item->dialog = dialog;
    item->id = id;
    item->type = type;
    item->userData = userData;
    if (rect != nullptr) item->bounds = *rect;
    if (Is(item.get(), hostsdk::kSliderType)) item->intValue = 254;
    if (Is(item.get(), hostsdk::kPopupListType) || Is(item.get(), hostsdk::kTextEditPopupType) ||
        Is(item.get(), hostsdk::kListBoxType)) {
        item->list = std::make_unique<DmList>();
        item->list->item = Ref(item.get());
        item->list->listBox = Is(item.get(), hostsdk::kListBoxType);
        item->list->entryRect = {0, 0, item->bounds.right - item->bounds.left, 20};
        Dm().live.insert(item->list.get());
    }
    DmItem* raw = item.get();
    Dm().live.insert(raw);
    dialog->items.push_back(std::move(item));
    if (init != nullptr) init(Ref(raw));
    return Ref(raw);
}

void ItemDestroy(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return;
    DmDialog* dialog = item->dialog;
    DestroyItemObject(item);
    std::erase_if(dialog->items, [item](const auto& i) { return i.get() == item; });
}

void ItemSetDrawProc(hostsdk::ItemRef ref, hostsdk::ItemDrawProc proc) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->drawProc = proc;
    Invalidate(item);
}
hostsdk::ItemDrawProc ItemGetDrawProc(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? item->drawProc : nullptr;
}
void ItemDefaultDraw(hostsdk::ItemRef ref, hostsdk::DrawerRef drawer) {
    DmItem* item = ToItem(ref);
    DmDrawer* d = ToDrawer(drawer);
    if (item != nullptr && d != nullptr) DrawPlainLook(item, d);
}
void ItemSetTrackProc(hostsdk::ItemRef ref, hostsdk::ItemTrackProc proc) {
    if (DmItem* item = ToItem(ref)) item->trackProc = proc;
}
hostsdk::ItemTrackProc ItemGetTrackProc(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? item->trackProc : nullptr;
}
int32_t ItemDefaultTrack(hostsdk::ItemRef, hostsdk::TrackerRef) { return 1; }
void ItemSetMask(hostsdk::ItemRef ref, int32_t mask) {
    if (DmItem* item = ToItem(ref)) item->mask = mask;
}
int32_t ItemGetMask(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? item->mask : 0;
}
void ItemSetNotifyProc(hostsdk::ItemRef ref, hostsdk::ItemNotifyProc proc) {
    if (DmItem* item = ToItem(ref)) item->notifyProc = proc;
}
hostsdk::ItemNotifyProc ItemGetNotifyProc(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? item->notifyProc : nullptr;
}
void ItemDefaultNotify(hostsdk::ItemRef, hostsdk::NotifierRef) {}
// As the user's change would, but never ending the dialog. A user item
// without a notify proc of its own gets the host's default handling, which
// repaints it (the plot dialog's rulers follow the zoom so).
void ItemNotify(hostsdk::ItemRef ref, hostsdk::NotifierRef) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return;
    if (Is(item, hostsdk::kUserType) && item->notifyProc == nullptr) Invalidate(item);
    if (Is(item, hostsdk::kTextRadioButtonType) || Is(item, hostsdk::kPictureRadioButtonType)) item->boolValue = 1;
    if (Is(item, hostsdk::kListBoxType) && item->list) {
        for (auto& entry : item->list->entries)
            if (entry->selected) {
                NotifyEntry(item->list.get(), entry.get());
                break;
            }
        return;
    }
    NotifyItem(item);
}
hostsdk::TimerRef ItemCreateTimer(hostsdk::ItemRef ref, int32_t milliseconds, int32_t, hostsdk::ItemTimerProc proc,
                                  hostsdk::ItemTimerAbortProc abortProc) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return nullptr;
    item->timerProc = proc;
    item->timerAbortProc = abortProc;
    item->timerMilliseconds = milliseconds;
    item->timerRunning = true;
    return reinterpret_cast<hostsdk::TimerRef>(item);
}
void ItemAbortTimer(hostsdk::ItemRef ref, hostsdk::TimerRef timer) {
    DmItem* item = ToItem(ref);
    if (item == nullptr || timer == nullptr || !item->timerRunning) return;
    item->timerRunning = false;
    if (item->timerAbortProc != nullptr) item->timerAbortProc(ref, timer, 2147483647);
}
void ItemSetUserData(hostsdk::ItemRef ref, void* userData) {
    if (DmItem* item = ToItem(ref)) item->userData = userData;
}
void* ItemGetUserData(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? item->userData : nullptr;
}
int32_t ItemGetID(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? item->id : -1;
}
hostsdk::DialogRef ItemGetDialog(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? Ref(item->dialog) : nullptr;
}
hostsdk::ListRef ItemGetList(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item && item->list ? Ref(item->list.get()) : nullptr;
}
hostsdk::ItemRef ItemGetChildItem(hostsdk::ItemRef ref, int32_t) { return ToItem(ref) ? ref : nullptr; }
hostsdk::PluginRef ItemGetPluginRef(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? item->dialog->plugin : nullptr;
}
const char* ItemGetType(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? item->type.c_str() : "";
}
void ItemSetStyle(hostsdk::ItemRef ref, int32_t style) {
    if (DmItem* item = ToItem(ref)) item->style = style;
}
int32_t ItemGetStyle(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? item->style : 0;
}
void ItemShow(hostsdk::ItemRef ref, int32_t show) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->visible = show != 0;
    Invalidate(item);
}
int32_t ItemIsVisible(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item && item->visible ? 1 : 0;
}
void ItemEnable(hostsdk::ItemRef ref, int32_t enable) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->enabled = enable != 0;
    Invalidate(item);
}
int32_t ItemIsEnabled(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item && item->enabled ? 1 : 0;
}
void ItemActivate(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return;
    for (auto& other : item->dialog->items) other->active = false;
    item->active = true;
}
// Rectangles as the host answers them: the last pixel's coordinates on the
// right and at the bottom, so a rectangle set as bounds or as the local
// rectangle reads back the same.
void ItemSetLocalRect(hostsdk::ItemRef ref, const hostsdk::DialogRect* rect) {
    DmItem* item = ToItem(ref);
    if (item == nullptr || rect == nullptr) return;
    item->bounds.right = item->bounds.left + (rect->right - rect->left) + 1;
    item->bounds.bottom = item->bounds.top + (rect->bottom - rect->top) + 1;
    Invalidate(item);
}
void ItemGetLocalRect(hostsdk::ItemRef ref, hostsdk::DialogRect* rect) {
    DmItem* item = ToItem(ref);
    if (rect == nullptr) return;
    *rect = {};
    if (item == nullptr) return;
    rect->right = item->bounds.right - item->bounds.left - 1;
    rect->bottom = item->bounds.bottom - item->bounds.top - 1;
}
void ItemSetBoundsRect(hostsdk::ItemRef ref, const hostsdk::DialogRect* rect) {
    DmItem* item = ToItem(ref);
    if (item == nullptr || rect == nullptr) return;
    item->bounds = {rect->left, rect->top, rect->right + 1, rect->bottom + 1};
    Invalidate(item);
}
void ItemGetBoundsRect(hostsdk::ItemRef ref, hostsdk::DialogRect* rect) {
    DmItem* item = ToItem(ref);
    if (rect == nullptr) return;
    *rect = item ? hostsdk::DialogRect{item->bounds.left, item->bounds.top, item->bounds.right - 1,
                                      item->bounds.bottom - 1}
                 : hostsdk::DialogRect{};
}
void ItemGetBestSize(hostsdk::ItemRef ref, hostsdk::DialogPoint* size) {
    DmItem* item = ToItem(ref);
    if (size == nullptr) return;
    *size = {};
    if (item == nullptr) return;
    const std::string text = GetText(item);
    if (text.empty()) return;
    size->h = TextWidth(text, item->font);
    size->v = FontHeight(item->font) * TextLineCount(text);
}
void ItemSize(hostsdk::ItemRef ref, int32_t width, int32_t height) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->bounds.right = item->bounds.left + width;
    item->bounds.bottom = item->bounds.top + height;
    Invalidate(item);
}
hostsdk::DialogPoint Origin(const DmItem* item) {
    return {item->dialog->bounds.left + item->bounds.left, item->dialog->bounds.top + item->bounds.top};
}
void ItemLocalToScreenPoint(hostsdk::ItemRef ref, hostsdk::DialogPoint* p) {
    DmItem* item = ToItem(ref);
    if (item == nullptr || p == nullptr) return;
    const auto o = Origin(item);
    p->h += o.h;
    p->v += o.v;
}
void ItemScreenToLocalPoint(hostsdk::ItemRef ref, hostsdk::DialogPoint* p) {
    DmItem* item = ToItem(ref);
    if (item == nullptr || p == nullptr) return;
    const auto o = Origin(item);
    p->h -= o.h;
    p->v -= o.v;
}
void ItemLocalToScreenRect(hostsdk::ItemRef ref, hostsdk::DialogRect* r) {
    DmItem* item = ToItem(ref);
    if (item == nullptr || r == nullptr) return;
    const auto o = Origin(item);
    *r = {r->left + o.h, r->top + o.v, r->right + o.h, r->bottom + o.v};
}
void ItemScreenToLocalRect(hostsdk::ItemRef ref, hostsdk::DialogRect* r) {
    DmItem* item = ToItem(ref);
    if (item == nullptr || r == nullptr) return;
    const auto o = Origin(item);
    *r = {r->left - o.h, r->top - o.v, r->right - o.h, r->bottom - o.v};
}
void ItemInvalidate(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return;
    ++item->invalidations;
    Invalidate(item);
}
void ItemUpdate(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    if (item == nullptr || !item->dialog->shown || !item->visible || !item->needsPaint) return;
    DmDialog* dialog = item->dialog;
    PaintItem(item);
    ReportFloatingRedraw(dialog);
}
int32_t ItemSetCursorID(hostsdk::ItemRef ref, hostsdk::PluginRef, int32_t id) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return 0;
    item->cursorId = id;
    return 1;
}
void ItemGetCursorID(hostsdk::ItemRef ref, hostsdk::PluginRef, int32_t* id) {
    DmItem* item = ToItem(ref);
    if (id != nullptr) *id = item ? item->cursorId : 0;
}
#define PICTURE_SLOTS(SET, GET, FIELD)                       \
    void SET(hostsdk::ItemRef ref, int32_t id) {             \
        DmItem* item = ToItem(ref);                          \
        if (item == nullptr) return;                         \
        item->FIELD = id;                                    \
        Invalidate(item);                                    \
    }                                                        \
    int32_t GET(hostsdk::ItemRef ref) {                      \
        DmItem* item = ToItem(ref);                          \
        return item ? item->FIELD : 0;                       \
    }
PICTURE_SLOTS(ItemSetPictureID, ItemGetPictureID, pictureId)
PICTURE_SLOTS(ItemSetSelectedPictureID, ItemGetSelectedPictureID, selectedPictureId)
PICTURE_SLOTS(ItemSetDisabledPictureID, ItemGetDisabledPictureID, disabledPictureId)
#undef PICTURE_SLOTS
void ItemSetTipString(hostsdk::ItemRef ref, const char* tip) {
    if (DmItem* item = ToItem(ref)) item->tip = tip ? tip : "";
}
void ItemGetTipString(hostsdk::ItemRef ref, char* buffer, int32_t length) {
    DmItem* item = ToItem(ref);
    CopyOut(item ? item->tip : "", buffer, length);
}
void ItemSetFont(hostsdk::ItemRef ref, int32_t font) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->font = font == 2 ? 2 : 0;
    Invalidate(item);
}
int32_t ItemGetFont(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? item->font : 0;
}
void ItemSetText(hostsdk::ItemRef ref, const char* text) {
    if (DmItem* item = ToItem(ref)) SetItemText(item, text ? text : "");
}
void ItemGetText(hostsdk::ItemRef ref, char* buffer, int32_t length) {
    DmItem* item = ToItem(ref);
    CopyOut(item ? GetText(item) : "", buffer, length);
}
int32_t ItemGetTextLength(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? static_cast<int32_t>(std::min<size_t>(GetText(item).size(), 255)) : 0;
}
void ItemSetMaxTextLength(hostsdk::ItemRef ref, int32_t length) {
    if (DmItem* item = ToItem(ref)) item->maxTextLength = length;
}
void ItemSetJustify(hostsdk::ItemRef ref, int32_t justify) {
    if (DmItem* item = ToItem(ref)) item->justify = justify;
}
int32_t ItemGetJustify(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? item->justify : 0;
}
void ItemSetUnits(hostsdk::ItemRef ref, int32_t unit) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->units = unit;
    if (unit != 0) SetFloat(item, GetFloat(item));
}
int32_t ItemGetUnits(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? item->units : 0;
}
void ItemSetPrecision(hostsdk::ItemRef ref, int32_t decimals) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return;
    item->precision = decimals;
    SetFloat(item, GetFloat(item));
}
int32_t ItemGetPrecision(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? item->precision : 0;
}
void ItemSetBooleanValue(hostsdk::ItemRef ref, int32_t value) {
    DmItem* item = ToItem(ref);
    if (item == nullptr || !HasBoolean(item)) return;
    item->boolValue = value != 0;
    Invalidate(item);
}
int32_t ItemGetBooleanValue(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item && HasBoolean(item) ? item->boolValue : 0;
}
void ItemSetIntValue(hostsdk::ItemRef ref, int32_t value) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return;
    if (HasPosition(item)) {
        item->intValue = value;
        Invalidate(item);
        return;
    }
    SetItemText(item, std::to_string(value));
    if (Is(item, hostsdk::kSpinEditType)) {
        item->exactText = GetText(item);
        item->exactValue = ParseItemNumber(item, item->exactText);
    }
}
int32_t ItemGetIntValue(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    if (item == nullptr) return 0;
    if (HasPosition(item)) return item->intValue;
    return std::atoi(GetText(item).c_str());
}
void ItemSetFloatValue(hostsdk::ItemRef ref, float points) {
    if (DmItem* item = ToItem(ref)) SetFloat(item, points);
}
float ItemGetFloatValue(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? GetFloat(item) : 0.0f;
}
#define LIMIT_SLOTS(SETF, GETF, SETI, GETI, FIELD)                           \
    void SETF(hostsdk::ItemRef ref, float v) {                               \
        if (DmItem* item = ToItem(ref)) item->FIELD = v;                     \
    }                                                                        \
    float GETF(hostsdk::ItemRef ref) {                                       \
        DmItem* item = ToItem(ref);                                          \
        return item ? item->FIELD : 0.0f;                                    \
    }                                                                        \
    void SETI(hostsdk::ItemRef ref, int32_t v) { SETF(ref, static_cast<float>(v)); } \
    int32_t GETI(hostsdk::ItemRef ref) { return static_cast<int32_t>(GETF(ref)); }
LIMIT_SLOTS(ItemSetMinFloatValue, ItemGetMinFloatValue, ItemSetMinIntValue, ItemGetMinIntValue, minimum)
LIMIT_SLOTS(ItemSetMaxFloatValue, ItemGetMaxFloatValue, ItemSetMaxIntValue, ItemGetMaxIntValue, maximum)
#undef LIMIT_SLOTS
void ItemSetSmallIncrement(hostsdk::ItemRef ref, float step) {
    if (DmItem* item = ToItem(ref)) item->smallIncrement = step;
}
float ItemGetSmallIncrement(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? item->smallIncrement : 0.0f;
}
void ItemSetLargeIncrement(hostsdk::ItemRef ref, float step) {
    if (DmItem* item = ToItem(ref)) item->largeIncrement = step;
}
float ItemGetLargeIncrement(hostsdk::ItemRef ref) {
    DmItem* item = ToItem(ref);
    return item ? item->largeIncrement : 0.0f;
}

hostsdk::ADMItemSuite MakeItemSuite() {
    hostsdk::ADMItemSuite s{};
    s.ItemCreate = ItemCreate;
    s.ItemDestroy = ItemDestroy;
    s.ItemSetDrawProc = ItemSetDrawProc;
    s.ItemGetDrawProc = ItemGetDrawProc;
    s.ItemDefaultDraw = ItemDefaultDraw;
    s.ItemSetTrackProc = ItemSetTrackProc;
    s.ItemGetTrackProc = ItemGetTrackProc;
    s.ItemDefaultTrack = ItemDefaultTrack;
    s.ItemSetMask = ItemSetMask;
    s.ItemGetMask = ItemGetMask;
    s.ItemSetNotifyProc = ItemSetNotifyProc;
    s.ItemGetNotifyProc = ItemGetNotifyProc;
    s.ItemDefaultNotify = ItemDefaultNotify;
    s.ItemNotify = ItemNotify;
    s.ItemCreateTimer = ItemCreateTimer;
    s.ItemAbortTimer = ItemAbortTimer;
    s.ItemSetUserData = ItemSetUserData;
    s.ItemGetUserData = ItemGetUserData;
    s.ItemGetID = ItemGetID;
    s.ItemGetDialog = ItemGetDialog;
    s.ItemGetList = ItemGetList;
    s.ItemGetChildItem = ItemGetChildItem;
    s.ItemGetPluginRef = ItemGetPluginRef;
    s.ItemGetType = ItemGetType;
    s.ItemSetStyle = ItemSetStyle;
    s.ItemGetStyle = ItemGetStyle;
    s.ItemShow = ItemShow;
    s.ItemIsVisible = ItemIsVisible;
    s.ItemEnable = ItemEnable;
    s.ItemIsEnabled = ItemIsEnabled;
    s.ItemActivate = ItemActivate;
    s.ItemSetLocalRect = ItemSetLocalRect;
    s.ItemGetLocalRect = ItemGetLocalRect;
    s.ItemSetBoundsRect = ItemSetBoundsRect;
    s.ItemGetBoundsRect = ItemGetBoundsRect;
    s.ItemGetBestSize = ItemGetBestSize;
    s.ItemSize = ItemSize;
    s.ItemLocalToScreenPoint = ItemLocalToScreenPoint;
    s.ItemScreenToLocalPoint = ItemScreenToLocalPoint;
    s.ItemLocalToScreenRect = ItemLocalToScreenRect;
    s.ItemScreenToLocalRect = ItemScreenToLocalRect;
    s.ItemInvalidate = ItemInvalidate;
    s.ItemUpdate = ItemUpdate;
    s.ItemSetCursorID = ItemSetCursorID;
    s.ItemGetCursorID = ItemGetCursorID;
    s.ItemSetPictureID = ItemSetPictureID;
    s.ItemGetPictureID = ItemGetPictureID;
    s.ItemSetSelectedPictureID = ItemSetSelectedPictureID;
    s.ItemGetSelectedPictureID = ItemGetSelectedPictureID;
    s.ItemSetDisabledPictureID = ItemSetDisabledPictureID;
    s.ItemGetDisabledPictureID = ItemGetDisabledPictureID;
    s.ItemSetTipString = ItemSetTipString;
    s.ItemGetTipString = ItemGetTipString;
    s.ItemSetFont = ItemSetFont;
    s.ItemGetFont = ItemGetFont;
    s.ItemSetText = ItemSetText;
    s.ItemGetText = ItemGetText;
    s.ItemGetTextLength = ItemGetTextLength;
    s.ItemSetMaxTextLength = ItemSetMaxTextLength;
    s.ItemSetJustify = ItemSetJustify;
    s.ItemGetJustify = ItemGetJustify;
    s.ItemSetUnits = ItemSetUnits;
    s.ItemGetUnits = ItemGetUnits;
    s.ItemSetPrecision = ItemSetPrecision;
    s.ItemGetPrecision = ItemGetPrecision;
    s.ItemSetBooleanValue = ItemSetBooleanValue;
    s.ItemGetBooleanValue = ItemGetBooleanValue;
    s.ItemSetIntValue = ItemSetIntValue;
    s.ItemGetIntValue = ItemGetIntValue;
    s.ItemSetFloatValue = ItemSetFloatValue;
    s.ItemGetFloatValue = ItemGetFloatValue;
    s.ItemSetMinIntValue = ItemSetMinIntValue;
    s.ItemGetMinIntValue = ItemGetMinIntValue;
    s.ItemSetMaxIntValue = ItemSetMaxIntValue;
    s.ItemGetMaxIntValue = ItemGetMaxIntValue;
    s.ItemSetMinFloatValue = ItemSetMinFloatValue;
    s.ItemGetMinFloatValue = ItemGetMinFloatValue;
    s.ItemSetMaxFloatValue = ItemSetMaxFloatValue;
    s.ItemGetMaxFloatValue = ItemGetMaxFloatValue;
    s.ItemSetSmallIncrement = ItemSetSmallIncrement;
    s.ItemGetSmallIncrement = ItemGetSmallIncrement;
    s.ItemSetLargeIncrement = ItemSetLargeIncrement;
    s.ItemGetLargeIncrement = ItemGetLargeIncrement;
    return s;
}

const hostsdk::ADMItemSuite kADMItemSuite = MakeItemSuite();

// ---- Events -----------------------------------------------------------------------

// Whether a mask selects an event: the bits of the host's tracking mask.
bool Selects(int32_t mask, int32_t action, bool key) {
    const auto bits = static_cast<uint32_t>(mask);
    if (key) return (bits & 0x80000000u) != 0;
    switch (action) {
        case hostsdk::kTrackLeftDown: return (bits & 0x4) != 0;
        case hostsdk::kTrackOther: return (bits & 0x4) != 0;  // a left double click
        case hostsdk::kTrackLeftUp: return (bits & 0x40000) != 0;
        case hostsdk::kTrackRightDown: return (bits & 0x10) != 0;
        case hostsdk::kTrackRightUp: return (bits & 0x100000) != 0;
        case hostsdk::kTrackMouseDrag: return (bits & (0x2 | 0x20000)) != 0;
        case hostsdk::kTrackMouseMove: return (bits & 0x20000) != 0;
        default: return false;
    }
}

// The modifier bits the event itself sets: the button of a press, the double click.
int32_t EventBits(int32_t action, bool key) {
    if (key) return 0;
    switch (action) {
        case hostsdk::kTrackLeftDown: return hostsdk::kModLeftButton;
        case hostsdk::kTrackRightDown: return hostsdk::kModRightButton;
        case hostsdk::kTrackOther: return hostsdk::kModDoubleClick;
        default: return 0;
    }
}

int32_t RowAt(const DmList* list, hostsdk::DialogPoint point) {
    if (point.v < 0 || point.h < 0 || point.h >= list->entryRect.right) return -1;
    const int32_t row = point.v / kListRowHeight;
    return row < static_cast<int32_t>(list->entries.size()) ? row : -1;
}

int32_t RowIndex(const DmList* list, const DmEntry* entry) {
    for (size_t i = 0; i < list->entries.size(); ++i)
        if (list->entries[i].get() == entry) return static_cast<int32_t>(i);
    return -1;
}

// The entry track proc's answer; without one the event goes on to the list.
int32_t CallEntryTrack(DmList* list, DmEntry* entry, DmTracker* tracker) {
    if (list->trackProc == nullptr) return 1;
    tracker->object = list;
    return list->trackProc(Ref(entry), reinterpret_cast<hostsdk::TrackerRef>(tracker));
}

// A list box's events: the entry under a press takes the drag and the
// release with v relative to its row's top; after a press its track proc let
// through the row is selected, and the release that ends that click
// notifies the entry (the host's default handling of a tracked click).
int32_t TrackListEvent(DmItem* item, DmTracker* tracker, bool key) {
    DmList* list = item->list.get();
    if (!Selects(list->mask, tracker->action, key)) return key ? 1 : 0;
    if (key) {
        const int32_t row = RowAt(list, tracker->point);
        if (row >= 0) CallEntryTrack(list, list->entries[row].get(), tracker);
        return 1;
    }
    const bool follows = tracker->action == hostsdk::kTrackMouseDrag || tracker->action == hostsdk::kTrackLeftUp ||
                         tracker->action == hostsdk::kTrackRightUp;
    if (follows && list->tracked != nullptr && IsLive(list->tracked)) {
        DmEntry* entry = list->tracked;
        tracker->point.v -= RowIndex(list, entry) * kListRowHeight;
        const bool release = tracker->action != hostsdk::kTrackMouseDrag;
        const int32_t result = CallEntryTrack(list, entry, tracker);
        if (release && result != 0 && list->pressTaken && IsLive(list) && IsLive(entry)) {
            list->pressTaken = false;
            NotifyEntry(list, entry);
        }
        return result;
    }
    list->tracked = nullptr;
    list->pressTaken = false;
    const int32_t row = RowAt(list, tracker->point);
    if (row < 0) return 0;
    DmEntry* entry = list->entries[row].get();
    list->tracked = entry;
    const int32_t result = CallEntryTrack(list, entry, tracker);
    const bool press = tracker->action != hostsdk::kTrackMouseMove && tracker->action != hostsdk::kTrackMouseDrag;
    if (result != 0 && press && IsLive(list) && IsLive(entry)) {
        for (auto& e : list->entries) e->selected = false;
        entry->selected = true;
        list->pressTaken = tracker->action == hostsdk::kTrackLeftDown;
        Invalidate(item);
    }
    return result;
}

}  // namespace

const hostsdk::ADMItemSuite* ADMItemSuiteRecord() { return &kADMItemSuite; }

// ---- What a user does to an item --------------------------------------------------

void SetItemText(DmItem* item, const std::string& text) {
    if (HasNoText(item)) return;
    Invalidate(item);
    if (Is(item, hostsdk::kPopupListType)) {
        DmList* list = item->list.get();
        for (size_t i = 0; list && i < list->entries.size(); ++i) {
            if (list->entries[i]->text == text) {
                list->active = static_cast<int32_t>(i);
                break;
            }
        }
        return;
    }
    item->text = text;
}

void NotifyItem(DmItem* item) {
    if (item->notifyProc == nullptr) return;
    DmNotifier notifier{item, hostsdk::kUserChangedNotifier};
    item->notifyProc(Ref(item), reinterpret_cast<hostsdk::NotifierRef>(&notifier));
}

void NotifyEntry(DmList* list, DmEntry* entry) {
    if (list->notifyProc == nullptr) return;
    DmNotifier notifier{list, hostsdk::kUserChangedNotifier};
    list->notifyProc(Ref(entry), reinterpret_cast<hostsdk::NotifierRef>(&notifier));
}

void ClickItem(DmItem* item) {
    if (Is(item, hostsdk::kTextCheckBoxType) || Is(item, hostsdk::kPictureCheckBoxButtonType)) {
        item->boolValue = !item->boolValue;
        Invalidate(item);
    } else if (Is(item, hostsdk::kTextRadioButtonType) || Is(item, hostsdk::kPictureRadioButtonType)) {
        item->boolValue = 1;
        Invalidate(item);
    }
    DmDialog* dialog = item->dialog;
    const int32_t id = item->id;
    const bool button = IsPushButton(item);
    NotifyItem(item);  // may destroy the item
    if (button && IsLive(dialog) && dialog->modal && !dialog->ended &&
        (id == dialog->defaultId || id == dialog->cancelId)) {
        dialog->ended = true;
        dialog->endItem = id;
    }
}

bool IsScroller(const DmItem* item) { return HasPosition(item); }

namespace {

bool IsSlider(const DmItem* item) { return Is(item, hostsdk::kSliderType); }

// The position held to the range; the item shows and notifies a change.
void MoveScrollerTo(DmItem* item, double position) {
    const int32_t held = hostsdk::HeldScrollerPosition(*item, position);
    if (held == item->intValue) return;
    item->intValue = held;
    Invalidate(item);
    NotifyItem(item);
}

}  // namespace

void PressScroller(DmItem* item, hostsdk::DialogPoint point) {
    hostsdk::PressScroller(*item, IsSlider(item), point, [item](double to) { MoveScrollerTo(item, to); });
}

void DragScroller(DmItem* item, hostsdk::DialogPoint point) {
    hostsdk::DragScroller(*item, IsSlider(item), point, [item](double to) { MoveScrollerTo(item, to); });
}

void ReleaseScroller(DmItem* item) {
    if (item->thumbTakenAt < 0) return;
    item->thumbTakenAt = -1;
    NotifyItem(item);  // the thumb's release
}

void TypeText(DmItem* item, const std::string& text) {
    SetItemText(item, text);
    // The host takes a spin edit's number as the field is left, held to its
    // limits and shown again; a text without a number keeps the last value.
    if (Is(item, hostsdk::kSpinEditType)) SetFloat(item, CommittedValue(item));
    NotifyItem(item);
    if (IsLive(item)) TrackEvent(item, hostsdk::kTrackOther, {}, 0, true);
}

bool ChooseEntry(DmItem* item, int32_t position) {
    DmList* list = item->list.get();
    if (list == nullptr || list->listBox || position < 1 || position > static_cast<int32_t>(list->entries.size()))
        return false;
    DmEntry* entry = list->entries[position - 1].get();
    if (entry->separator) return false;
    list->active = position - 1;
    if (Is(item, hostsdk::kTextEditPopupType)) item->text = entry->text;
    Invalidate(item);
    NotifyEntry(list, entry);
    if (IsLive(item)) NotifyItem(item);
    return true;
}

void DestroyItemObject(DmItem* item) {
    if (item->list) {
        for (auto& entry : item->list->entries) Dm().live.erase(entry.get());
        Dm().live.erase(item->list.get());
    }
    Dm().live.erase(item);
}

std::string ItemValueText(const DmItem* item) { return GetText(item); }

bool IsListBox(const DmItem* item) { return item->list && item->list->listBox; }

int32_t TrackEvent(DmItem* item, int32_t action, hostsdk::DialogPoint point, int32_t modifiers, bool key) {
    DmTracker tracker{item, point, key ? hostsdk::kTrackOther : action,
                      key ? 0 : (modifiers | EventBits(action, key)), key};
    if (IsListBox(item)) return TrackListEvent(item, &tracker, key);
    if (item->trackProc == nullptr || !Selects(item->mask, tracker.action, key)) return 1;
    const int32_t result = item->trackProc(Ref(item), reinterpret_cast<hostsdk::TrackerRef>(&tracker));
    return key ? 1 : result;
}

}  // namespace detail

// ---- ItemState --------------------------------------------------------------------

DialogItemState ItemState(hostsdk::ItemRef ref) {
    DialogItemState state;
    detail::DmItem* item = detail::ToItem(ref);
    if (item == nullptr) {
        detail::LentItemState(ref, &state);
        return state;
    }
    state.id = item->id;
    state.type = item->type;
    state.text = detail::ItemValueText(item);
    state.boolValue = item->boolValue;
    state.visible = item->visible;
    state.enabled = item->enabled;
    state.bounds = {item->bounds.left, item->bounds.top, item->bounds.right - 1, item->bounds.bottom - 1};
    state.font = item->font;
    state.pictureId = item->pictureId;
    state.units = item->units;
    state.precision = item->precision;
    state.minimum = item->minimum;
    state.maximum = item->maximum;
    state.smallIncrement = item->smallIncrement;
    state.largeIncrement = item->largeIncrement;
    state.position = item->intValue;
    state.userData = item->userData;
    state.cursorId = item->cursorId;
    state.invalidations = item->invalidations;
    state.paints = item->paints;
    if (item->list) {
        for (auto& entry : item->list->entries) state.entries.push_back(entry->separator ? "-" : entry->text);
        state.activeEntry = item->list->active;
        if (item->list->listBox) {
            state.activeEntry = -1;
            for (size_t i = 0; i < item->list->entries.size(); ++i)
                if (item->list->entries[i]->selected) {
                    state.activeEntry = static_cast<int32_t>(i);
                    break;
                }
        }
    }
    return state;
}

}  // namespace standin
