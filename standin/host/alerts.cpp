// Alerts the plug-in raises through "AI User Suite" and the host's "ADM
// Basic Suite": each is recorded, shown to the observer, and a question is
// answered with the configured answer. The host's file dialogs, answered from
// a queue. The rest of "ADM Basic Suite": the display's work area, choosers
// (cancelled headless) and popup menus.
#include <cstring>
#include <filesystem>

#include "dialog_model.h"

namespace standin {
namespace {

using detail::State;

// Plays the host's side of alerts, file dialogs, display queries and popup menus with nobody at
// the screen. The suite callbacks are collected in two constant tables, and the functions at the
// end of the code let the host program queue answers, set the observer and read what was recorded.
// Both sides meet in State(), while popup lists are kept in detail::Dm(). A file answer must be
// queued before the plug-in opens the dialog that is to use it.
void Raise(const char* kind, const char* text) {
    const Alert alert{kind, text ? text : ""};
    State().alerts.push_back(alert);
    // A copy, so that an observer may replace itself.
    const auto observer = State().alertObserver;
    // The observer gets the local alert, not an element of State().alerts, so it may call
    // ClearAlerts or cause a further alert without losing its argument.
    if (observer) observer(alert);
}

// ---- AI User Suite ----------------------------------------------------------

void UserErrorAlert(const char* text) {
    detail::CountCall("AI User Suite.ErrorAlert");
    Raise("error", text);
}

void UserMessageAlert(const char* text) {
    detail::CountCall("AI User Suite.MessageAlert");
    Raise("message", text);
}

bool UserYesNoAlert(const char* text) {
    detail::CountCall("AI User Suite.YesNoAlert");
    Raise("question", text);
    // Read after Raise has returned, so an observer can look at the question and call
    // SetQuestionAnswer in time for this very answer.
    return State().questionAnswer;
}

// The file dialogs: answered from the queue, or by their default button.
hostsdk::HostError CopyChosenPath(const std::string& chosen, char* path, size_t size) {
    if (path == nullptr || size == 0) return hostsdk::kBadParameterError;
    path[0] = '\0';
    // An empty choice stands for cancel; the caller's buffer already holds an empty string by
    // then.
    if (chosen.empty()) return hostsdk::kCanceledError;
    // The NUL needs a byte too: with a size of 260 a path of 259 characters fits and one of 260 is
    // refused.
    if (chosen.size() >= size) return hostsdk::kBadParameterError;  // never a cut path
    std::memcpy(path, chosen.c_str(), chosen.size() + 1);
    return hostsdk::kNoError;
}

// Takes the oldest answer off the queue. The result tells an empty queue from a queued empty
// string, which matters to the save dialog.
bool NextFileAnswer(std::string* answer) {
    auto& answers = State().fileDialogAnswers;
    if (answers.empty()) return false;
    *answer = answers.front();
    answers.pop_front();
    return true;
}

hostsdk::HostError UserOpenFileDialog(const char* title, char* path, size_t size) {
    STANDIN_ENTER("AI User Suite.OpenFileDialog");
    (void)title;
    std::string chosen;
    // The result is not needed here: with no queued answer chosen stays empty, and CopyChosenPath
    // reports a cancel.
    NextFileAnswer(&chosen);
    return CopyChosenPath(chosen, path, size);
}

hostsdk::HostError UserSaveFileDialog(const char* title, const char* defaultName, char* path, size_t size) {
    STANDIN_ENTER("AI User Suite.SaveFileDialog");
    (void)title;
    std::string chosen;
    // The default name is used only when nothing was queued. A queued empty string makes
    // NextFileAnswer return true, so it still cancels the dialog.
    if (!NextFileAnswer(&chosen) && defaultName != nullptr && defaultName[0] != '\0') {
        std::error_code error;
        chosen = (std::filesystem::current_path(error) / defaultName).string();
    }
    return CopyChosenPath(chosen, path, size);
}

// ---- ADM Basic Suite ----------------------------------------------------------

void ADMErrorAlert(const char* text) {
    detail::CountCall("ADM Basic Suite.ShowErrorAlert");
    Raise("error", text);
}

void ADMMessageAlert(const char* text) {
    detail::CountCall("ADM Basic Suite.ShowMessageAlert");
    Raise("message", text);
}

// The host's display: 1920 x 1080, its work area inset as the host insets it.
constexpr hostsdk::DialogRect kScreen{0, 0, 1920, 1080};
// The last two values come to 1908 and 1048.
constexpr hostsdk::DialogRect kWorkArea{4, 4, 1920 - 12, 1080 - 32};

int32_t GetWorkArea(hostsdk::DialogRect* area) {
    if (area != nullptr) *area = kWorkArea;
    return 1;
}

int32_t GetScreenArea(hostsdk::DialogRect* area) {
    if (area != nullptr) *area = kScreen;
    return 1;
}

// The area is filled in even when the point is null or lies outside. Points on an edge count as
// inside, since both ends are compared inclusively.
int32_t IsPointInWorkArea(const hostsdk::DialogPoint* point, hostsdk::DialogRect* area) {
    GetWorkArea(area);
    return point != nullptr && point->h >= kWorkArea.left && point->h <= kWorkArea.right &&
           point->v >= kWorkArea.top && point->v <= kWorkArea.bottom;
}

// Nobody is there to choose a file, a folder or a colour: every chooser is cancelled.
int32_t AskOpenFile(const char*, const char*, const char*, int32_t, char*, int32_t) { return 0; }
int32_t AskFolder(const char*, const char*, char*, int32_t) { return 0; }
int32_t AskSaveFile(const char*, const char*, const char*, const char*, char*, int32_t) { return 0; }
int32_t ChooseColour(int32_t, int32_t, const hostsdk::DialogRGB*, hostsdk::DialogRGB*) { return 0; }

// Kept in a variable of its own rather than in State(); GetAppUnits returns the last unit code
// set, 0 before the first.
int32_t gAppUnits = 0;
hostsdk::HostError SetAppUnits(int32_t, int32_t unitCode) {
    gAppUnits = unitCode;
    return hostsdk::kNoError;
}
int32_t GetAppUnits() { return gAppUnits; }
int32_t SetPluginCursor(hostsdk::PluginRef, int32_t cursorId) {
    State().pluginCursor = cursorId;
    return 0;
}

int32_t CreatePopupMenuList(hostsdk::ListRef* list) {
    if (list == nullptr) return 0;
    auto menu = std::make_unique<detail::DmList>();
    *list = detail::Ref(menu.get());
    // The address is registered before the move below, because menu.get() is null once ownership
    // has gone to Dm().menus.
    detail::Dm().live.insert(menu.get());
    detail::Dm().menus.push_back(std::move(menu));
    return 0;
}

// A popup menu headless: the user dismisses it.
int32_t ShowPopupMenuList(hostsdk::ListRef ref, void*, int32_t, int32_t) {
    // Any earlier choice is dropped, so a list shown twice does not report an old entry.
    if (detail::DmList* list = detail::ToList(ref)) list->active = -1;
    return 0;
}

int32_t DestroyPopupMenuList(hostsdk::ListRef ref) {
    detail::DmList* list = detail::ToList(ref);
    // A list that has an item is left alone, and the call still returns 0.
    if (list == nullptr || list->item != nullptr) return 0;  // only menu lists
    // Entries and list leave the live set before their memory is freed, so no stale address stays
    // in it.
    for (auto& entry : list->entries) detail::Dm().live.erase(entry.get());
    detail::Dm().live.erase(list);
    // This frees the list, as menus owns it; the pointer is only compared here and must not be
    // used afterwards.
    std::erase_if(detail::Dm().menus, [list](const auto& m) { return m.get() == list; });
    return 0;
}

hostsdk::ADMBasicSuite MakeBasicSuite() {
    // Value initialisation leaves each function not assigned below null, so a caller that tests a
    // pointer sees it as absent.
    hostsdk::ADMBasicSuite s{};
    s.ShowErrorAlert = ADMErrorAlert;
    s.ShowMessageAlert = ADMMessageAlert;
    s.IsPointInWorkArea = IsPointInWorkArea;
    s.AskOpenFile = AskOpenFile;
    s.AskFolder = AskFolder;
    s.AskSaveFile = AskSaveFile;
    s.ChooseColour = ChooseColour;
    s.SetAppUnits = SetAppUnits;
    s.GetAppUnits = GetAppUnits;
    s.GetWorkArea = GetWorkArea;
    s.GetScreenArea = GetScreenArea;
    s.SetPluginCursor = SetPluginCursor;
    s.CreatePopupMenuList = CreatePopupMenuList;
    s.ShowPopupMenuList = ShowPopupMenuList;
    s.DestroyPopupMenuList = DestroyPopupMenuList;
    return s;
}

// Initialised by position: the order here must follow the order of the fields in AIUserSuite.
const hostsdk::AIUserSuite kUserSuite{UserErrorAlert,
                                      UserMessageAlert,
                                      UserYesNoAlert,
                                      detail::UserGetLocaleName,
                                      detail::UserSetProgressText,
                                      detail::UserUpdateProgress,
                                      detail::UserIsProgressCancelled,
                                      detail::UserCloseProgress,
                                      UserOpenFileDialog,
                                      UserSaveFileDialog,
                                      detail::UserCancelRequested};
const hostsdk::ADMBasicSuite kADMBasicSuite = MakeBasicSuite();

}  // namespace

namespace detail {

const hostsdk::AIUserSuite* UserSuiteRecord() { return &kUserSuite; }
const hostsdk::ADMBasicSuite* ADMBasicSuiteRecord() { return &kADMBasicSuite; }

}  // namespace detail

const std::vector<Alert>& Alerts() { return State().alerts; }
void ClearAlerts() { State().alerts.clear(); }
// One answer serves every later question until it is set again, unlike the file answers, which are
// used up one by one.
void SetQuestionAnswer(bool answer) { State().questionAnswer = answer; }
// Each call adds an answer for one more dialog, used in the order given; an empty path makes that
// dialog report a cancel.
void AnswerFileDialog(const std::string& path) { State().fileDialogAnswers.push_back(path); }
int32_t PluginCursor() { return State().pluginCursor; }
void SetAlertObserver(std::function<void(const Alert&)> observer) { State().alertObserver = std::move(observer); }

}  // namespace standin
