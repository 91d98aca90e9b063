// The media commands of the output-condition dialog and the media name
// dialog they ask a name with; notify procedures of the dialog's buttons.
#pragma once
#include <cstdint>

#include "hostsdk/hostsdk.h"

namespace plexant {

constexpr const char* kMediaNameDialogName = "Plexant Media Make Dialog";
constexpr int32_t kMediaNameDialogResource = 16058;

void AddMediaCondition(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;      // 169
void DeleteMediaCondition(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;   // 170
void CopyMediaCondition(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;     // 171
void SortMediaConditions(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;    // 172
void ImportMediaConditions(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;  // 173
void ExportMediaConditions(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;  // 174
void RenameSelectedCondition(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;  // 168
// Copy (77, 105, 133) or remove (78, 106, 134) the Condition row of a grid column.
void OnColumnRowButton(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;
// OK of the media name dialog: a refused name (empty, or another medium's)
// is reported and the dialog opens again with the typed text.
void ConfirmMediaName(hostsdk::ItemRef item, hostsdk::NotifierRef notifier) noexcept;

}  // namespace plexant
