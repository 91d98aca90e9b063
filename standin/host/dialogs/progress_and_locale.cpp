// The host's locale and its progress display, both served through "AI User
// Suite": the locale is configurable; progress is recorded, shown to an
// observer and reports a cancel request when a test asks for one or a
// user's press on its Cancel arrives (PressWhileBusy).
#include <algorithm>
#include <cstring>

#include "dialog_model.h"
#include "host/runtime/room.h"
#include "room.h"

namespace standin {
namespace {

using detail::State;

void Notify() {
    const auto observer = State().progressObserver;  // a copy, so that it may replace itself
    if (observer) observer(State().progress);
}

}  // namespace

namespace detail {

hostsdk::HostError UserGetLocaleName(char* buffer, size_t size) {
    if (buffer != nullptr && size > 0) buffer[0] = '\0';
    STANDIN_ENTER("AI User Suite.GetLocaleName");
    if (buffer == nullptr || size == 0) return hostsdk::kBadParameterError;
    const std::string& name = State().hostLocale;
    const size_t length = std::min(name.size(), size - 1);
    std::memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
    return hostsdk::kNoError;
}

void UserSetProgressText(const char* text) {
    STANDIN_COUNT("AI User Suite.SetProgressText");
    ProgressState& progress = State().progress;
    progress.shown = true;
    progress.text = text ? text : "";
    Notify();
}

void UserUpdateProgress(int32_t done, int32_t total) {
    STANDIN_COUNT("AI User Suite.UpdateProgress");
    ProgressState& progress = State().progress;
    progress.shown = true;
    progress.done = done;
    progress.total = total;
    ++progress.updates;
    Notify();
}

bool UserIsProgressCancelled() {
    STANDIN_COUNT("AI User Suite.IsProgressCancelled");
    HostState& state = State();
    ++state.progressCancelQueries;
    if (state.progress.shown && ProgressCancelPressedNow()) state.progressCancelPressed = true;
    return state.progressCancelPressed ||
           (state.progressCancelAt != 0 && state.progressCancelQueries >= state.progressCancelAt);
}

void UserCloseProgress() {
    STANDIN_COUNT("AI User Suite.CloseProgress");
    State().progressCancelPressed = false;
    ProgressState& progress = State().progress;
    progress.shown = false;
    ++progress.closes;
    Notify();
}

}  // namespace detail

void SetHostLocale(const std::string& name) { State().hostLocale = name; }

const ProgressState& Progress() { return State().progress; }

void SetProgressCancelAfter(int queries) {
    detail::HostState& state = State();
    state.progressCancelAt = queries <= 0 ? 0 : state.progressCancelQueries + queries;
}

void SetProgressObserver(std::function<void(const ProgressState&)> observer) {
    State().progressObserver = std::move(observer);
}

}  // namespace standin
