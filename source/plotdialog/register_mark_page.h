// The register-mark page of the plot dialog: its ON/OFF button (item 102)
// finds the four register marks in the collected art (on the roll model that
// cannot read marks, it measures them through the plotter) and turns the
// layout into the mark rectangle (100 %, one copy, no frame, origin locked);
// OFF puts back the layout the ON found. The page shows the mark options that
// fit the model family: pattern id, repeat counts, search types, size
// adjustment, cut area and the flatbeds' frame and reverse cut.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

// (raises) ON when the layout is not in register-mark mode, else OFF. A
// failed ON leaves the layout and its mode as they were and raises the code.
void ToggleRegisterMarkMode();
// Shows, enables and fills the page's items for the model and mode (the
// layout tab's page shown or not).
void UpdateRegisterMarkControls();
// The frame and origin lock the user had before ON, which the register-mark
// mode overrides: what the dialog stores when it ends in that mode.
void MarkModeUserPreferences(int32_t* frame, int32_t* originLock);
// The measured and designed mark distances (points) and the correction
// between them in the measurement table (items 107..119).
void FormatMarkScaleText(float measuredWidth, float measuredHeight, float designWidth, float designHeight);
// Turns the art over (mirror and a half turn) when the item's change calls
// for it, then keeps the flatbed frame-cut pass off search type 1.
void RefreshRegisterMarkLayout(int32_t item);

// ---- Notify procedures of the page's items --------------------------------------------------

void OnRegisterMarksOn(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;         // 102
void OnMarkIdCheckNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;       // 120
void OnMarkRepeatNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;  // 123, 124, 127, 129, 130
void OnMarkSearchTypeNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;    // 133..143, 152..158
void OnMarkSizeAdjustNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;    // 144
void OnMarkCountNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;         // 146
void OnReverseModeNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;       // 147
void OnReverseTypeNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;       // 148..150
void OnReverseCutRepeatNotify(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;  // 159
// Binds the procedures above to their items.
void InstallRegisterMarkPageProcs();

}  // namespace plexant
