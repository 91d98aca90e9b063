// Items' types, values and text in the headless dialog manager: which types
// hold a text, a boolean or a position; a number shown in the item's units
// and precision, and read back from the text it shows; a text copied out to
// a caller's buffer. The Item suite and a user's actions share them
// (dialog_model.h).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dialog_model.h"
#include "room.h"

namespace standin {
namespace detail {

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

namespace {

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

}  // namespace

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

}  // namespace detail
}  // namespace standin
