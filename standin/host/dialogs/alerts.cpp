// Alerts the plug-in raises through "AI User Suite" and the host's "ADM
// Basic Suite": each is recorded, shown to the observer, and a question is
// answered with the configured answer. The host's file, folder and colour
// choosers and its popup menus, answered from queues. The rest of "ADM
// Basic Suite": the display's work area and the application units.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "dialog_model.h"
#include "host/files/room.h"
#include "host/runtime/room.h"
#include "room.h"

namespace standin {
namespace {

using detail::State;

// The alert of a suite function (its call counted under `call`), recorded
// and shown to the observer.
void Raise(const char* call, const char* kind, const char* text) {
    detail::CountCall(call);
    const Alert alert{kind, text ? text : ""};
    State().alerts.push_back(alert);
    // A copy, so that an observer may replace itself.
    const auto observer = State().alertObserver;
    if (observer) observer(alert);
}

// ---- AI User Suite ----------------------------------------------------------

void UserErrorAlert(const char* text) { Raise("AI User Suite.ErrorAlert", "error", text); }

void UserMessageAlert(const char* text) { Raise("AI User Suite.MessageAlert", "message", text); }

bool UserYesNoAlert(const char* text) {
    Raise("AI User Suite.YesNoAlert", "question", text);
    return State().questionAnswer;
}

// The file dialogs: answered from the queue, or by their default button.
hostsdk::HostError CopyChosenPath(const std::string& chosen, char* path, size_t size) {
    if (path == nullptr || size == 0) return hostsdk::kBadParameterError;
    path[0] = '\0';
    if (chosen.empty()) return hostsdk::kCanceledError;
    if (chosen.size() >= size) return hostsdk::kBadParameterError;  // never a cut path
    std::memcpy(path, chosen.c_str(), chosen.size() + 1);
    return hostsdk::kNoError;
}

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
    NextFileAnswer(&chosen);
    return CopyChosenPath(chosen, path, size);
}

hostsdk::HostError UserSaveFileDialog(const char* title, const char* defaultName, char* path, size_t size) {
    STANDIN_ENTER("AI User Suite.SaveFileDialog");
    (void)title;
    std::string chosen;
    if (!NextFileAnswer(&chosen) && defaultName != nullptr && defaultName[0] != '\0') {
        std::error_code error;
        chosen = (std::filesystem::current_path(error) / defaultName).string();
    }
    return CopyChosenPath(chosen, path, size);
}

// The folder chooser: answered from the queue; unanswered it is cancelled.
hostsdk::HostError UserFolderDialog(const char* title, const char* initialPath, char* path, size_t size) {
    STANDIN_ENTER("AI User Suite.FolderDialog");
    (void)title;
    (void)initialPath;
    std::string chosen;
    auto& answers = State().folderAnswers;
    if (!answers.empty()) {
        chosen = answers.front();
        answers.pop_front();
    }
    return CopyChosenPath(chosen, path, size);
}

// The name the host's dialog manager gives too.
constexpr char kApplicationName[] = "plexhost";

hostsdk::HostError UserGetApplicationName(char* buffer, size_t size) {
    STANDIN_ENTER("AI User Suite.GetApplicationName");
    if (buffer == nullptr || size == 0) return hostsdk::kBadParameterError;
    std::snprintf(buffer, size, "%s", kApplicationName);
    return hostsdk::kNoError;
}

// ---- ADM Basic Suite ----------------------------------------------------------

void ADMErrorAlert(const char* text) { Raise("ADM Basic Suite.ShowErrorAlert", "error", text); }

void ADMMessageAlert(const char* text) { Raise("ADM Basic Suite.ShowMessageAlert", "message", text); }

// The host's display: 1920 x 1080, its work area inset as the host insets it.
constexpr hostsdk::DialogRect kScreen{0, 0, 1920, 1080};
constexpr hostsdk::DialogRect kWorkArea{4, 4, 1920 - 12, 1080 - 32};

int32_t GetWorkArea(hostsdk::DialogRect* area) {
    if (area != nullptr) *area = kWorkArea;
    return 1;
}

int32_t GetScreenArea(hostsdk::DialogRect* area) {
    if (area != nullptr) *area = kScreen;
    return 1;
}

int32_t IsPointInWorkArea(const hostsdk::DialogPoint* point, hostsdk::DialogRect* area) {
    GetWorkArea(area);
    return point != nullptr && point->h >= kWorkArea.left && point->h <= kWorkArea.right &&
           point->v >= kWorkArea.top && point->v <= kWorkArea.bottom;
}

// The host's choosers answer from the script's queues; unanswered, the file
// and folder choosers and the colour chooser are cancelled and a popup menu
// is dismissed (nobody is there to choose).
int32_t CopyAnswer(const std::string& chosen, char* path, int32_t size) {
    if (chosen.empty() || path == nullptr || size <= 0 || chosen.size() >= static_cast<size_t>(size)) return 0;
    std::memcpy(path, chosen.c_str(), chosen.size() + 1);
    return 1;
}

int32_t AskOpenFile(const char*, const char*, const char*, int32_t, char* path, int32_t size) {
    std::string chosen;
    NextFileAnswer(&chosen);
    return CopyAnswer(chosen, path, size);
}
int32_t AskSaveFile(const char*, const char*, const char*, const char* defaultName, char* path, int32_t size) {
    std::string chosen;
    if (!NextFileAnswer(&chosen) && defaultName != nullptr && defaultName[0] != '\0') {
        std::error_code error;
        chosen = (std::filesystem::current_path(error) / defaultName).string();
    }
    return CopyAnswer(chosen, path, size);
}
// The buffer is left alone unless a folder was chosen.
int32_t AskFolder(const char* title, const char* initialPath, char* path, int32_t size) {
    char chosen[4096] = "";
    if (UserFolderDialog(title, initialPath, chosen, sizeof chosen) != hostsdk::kNoError) return 0;
    return CopyAnswer(chosen, path, size);
}
// The chosen colour comes back with 8 bits a component, scaled to 16 bits (255 becomes 65535).
int32_t ChooseColour(int32_t, int32_t, const hostsdk::DialogRGB*, hostsdk::DialogRGB* chosen) {
    auto& answers = State().colourAnswers;
    if (answers.empty()) return 0;
    const ColourAnswer answer = answers.front();
    answers.pop_front();
    if (!answer.chosen || chosen == nullptr) return 0;
    *chosen = {static_cast<uint16_t>(answer.red * 257), static_cast<uint16_t>(answer.green * 257),
               static_cast<uint16_t>(answer.blue * 257)};
    return 1;
}

// The dialog unit code of each of the document's ruler units (host codes 0 to 7).
constexpr int32_t kAppUnitOfRuler[] = {0, 2, 4, 1, 5, 3, 10, 8};

int32_t GetAppUnits() {
    int16_t ruler = 0;
    if (detail::DocumentSuiteRecord()->GetDocumentRulerUnits(&ruler) != hostsdk::kNoError) return 0;
    return ruler >= 0 && ruler < 8 ? kAppUnitOfRuler[ruler] : 0;
}
hostsdk::HostError SetAppUnits(int32_t, int32_t unitCode) {
    int32_t ruler = unitCode;  // a code without a ruler unit goes to the document as it is
    for (int32_t code = 0; code < 8; ++code)
        if (kAppUnitOfRuler[code] == unitCode) ruler = code;
    return detail::DocumentSuiteRecord()->SetDocumentRulerUnits(static_cast<int16_t>(ruler));
}
int32_t SetPluginCursor(hostsdk::PluginRef, int32_t cursorId) {
    State().pluginCursor = cursorId;
    return 0;
}

int32_t CreatePopupMenuList(hostsdk::ListRef* list) {
    if (const hostsdk::HostError fault = detail::EnterCall("ADM Basic Suite.CreatePopupMenuList")) return fault;
    if (list == nullptr) return 0;
    auto menu = std::make_unique<detail::DmList>();
    *list = detail::Ref(menu.get());
    detail::Dm().live.insert(menu.get());
    detail::Dm().menus.push_back(std::move(menu));
    return 0;
}

// The entry a popup answer names: a position from 1, or an entry's text.
int32_t ChosenIndex(const detail::DmList* list, const PopupAnswer& answer) {
    const auto count = static_cast<int32_t>(list->entries.size());
    if (answer.position > 0) return answer.position <= count ? answer.position - 1 : -1;
    for (int32_t i = 0; i < count; ++i)
        if (!answer.text.empty() && list->entries[i]->text == answer.text) return i;
    return -1;
}

// The menu closes with the scripted choice as its active entry; a choice
// that is not there, a separator, or no answer dismisses it.
std::vector<std::string> gLastPopupMenu;

int32_t ShowPopupMenuList(hostsdk::ListRef ref, void*, int32_t, int32_t) {
    detail::DmList* list = detail::ToList(ref);
    if (list == nullptr) return 0;
    gLastPopupMenu.clear();
    for (const auto& entry : list->entries)
        gLastPopupMenu.push_back(entry->separator ? "-" : (entry->checked ? "*" : "") + entry->text);
    list->active = -1;
    PopupAnswer answer;
    if (!detail::TakePopupAnswer(&answer)) return 0;
    const int32_t index = ChosenIndex(list, answer);
    if (index >= 0 && !list->entries[index]->separator) list->active = index;
    return 0;
}

// The answer as its script line reads.
std::string PopupLine(const PopupAnswer& answer) {
    if (answer.position > 0) return "popup " + std::to_string(answer.position);
    return answer.text.empty() ? "popup cancel" : "popup \"" + answer.text + "\"";
}

// Whether the answer chooses an entry of the menu shown last (as LastPopupMenu
// shows it), or dismisses it as it means to.
bool NamesShownEntry(const PopupAnswer& answer) {
    const std::vector<std::string>& shown = gLastPopupMenu;
    if (answer.position > 0)
        return static_cast<size_t>(answer.position) <= shown.size() && shown[answer.position - 1] != "-";
    if (answer.text.empty()) return true;
    return std::any_of(shown.begin(), shown.end(), [&answer](const std::string& entry) {
        return entry != "-" && (entry == answer.text || entry == "*" + answer.text);
    });
}

int32_t DestroyPopupMenuList(hostsdk::ListRef ref) {
    detail::DmList* list = detail::ToList(ref);
    if (list == nullptr || list->item != nullptr) return 0;  // only menu lists
    for (auto& entry : list->entries) detail::Dm().live.erase(entry.get());
    detail::Dm().live.erase(list);
    std::erase_if(detail::Dm().menus, [list](const auto& m) { return m.get() == list; });
    return 0;
}

hostsdk::ADMBasicSuite MakeBasicSuite() {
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
                                      detail::UserCancelRequested,
                                      UserFolderDialog,
                                      UserGetApplicationName};
const hostsdk::ADMBasicSuite kADMBasicSuite = MakeBasicSuite();

}  // namespace

namespace detail {

const hostsdk::AIUserSuite* UserSuiteRecord() { return &kUserSuite; }
const hostsdk::ADMBasicSuite* ADMBasicSuiteRecord() { return &kADMBasicSuite; }

}  // namespace detail

const std::vector<Alert>& Alerts() { return State().alerts; }
void ClearAlerts() { State().alerts.clear(); }
void SetQuestionAnswer(bool answer) { State().questionAnswer = answer; }
void AnswerFileDialog(const std::string& path) { State().fileDialogAnswers.push_back(path); }
// A plug-in with a dialog manager of its own sets its cursors there.
int32_t PluginCursor() { return State().pluginCursor != 0 ? State().pluginCursor : detail::LentPluginCursor(); }
void AnswerFolderChooser(const std::string& path) { State().folderAnswers.push_back(path); }
void AnswerColourChooser(const ColourAnswer& answer) { State().colourAnswers.push_back(answer); }
void AnswerPopupMenu(const PopupAnswer& answer) { State().popupAnswers.push_back(answer); }
std::vector<std::string> LastPopupMenu() { return gLastPopupMenu; }
void detail::SetLastPopupMenu(std::vector<std::string> entries) { gLastPopupMenu = std::move(entries); }

bool detail::TakePopupAnswer(PopupAnswer* answer) {
    auto& answers = State().popupAnswers;
    if (answers.empty()) return false;
    *answer = answers.front();
    answers.pop_front();
    if (!NamesShownEntry(*answer)) {
        std::string entries;
        for (const std::string& entry : gLastPopupMenu) entries += (entries.empty() ? "" : ", ") + entry;
        State().popupProblems.push_back(PopupLine(*answer) + ": the menu has no such entry (it shows " +
                                        (entries.empty() ? "none" : entries) + ")");
    }
    return true;
}

std::vector<std::string> PopupAnswerProblems() {
    std::vector<std::string> problems;
    for (const PopupAnswer& answer : State().popupAnswers) problems.push_back("no menu took " + PopupLine(answer));
    problems.insert(problems.end(), State().popupProblems.begin(), State().popupProblems.end());
    return problems;
}
void SetAlertObserver(std::function<void(const Alert&)> observer) { State().alertObserver = std::move(observer); }

}  // namespace standin
