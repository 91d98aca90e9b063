// Alerts the plug-in raises through "AI User Suite" and the host's "ADM
// Basic Suite": each is recorded, shown to the observer, and a question is
// answered with the configured answer.
#include "host_state.h"

namespace standin {
namespace {

using detail::State;

void Raise(const char* kind, const char* text) {
    const Alert alert{kind, text ? text : ""};
    State().alerts.push_back(alert);
    // A copy, so that an observer may replace itself.
    const auto observer = State().alertObserver;
    if (observer) observer(alert);
}

// ---- AI User Suite ----------------------------------------------------------

void UserErrorAlert(const char* text) {
    detail::EnterCall("AI User Suite.ErrorAlert");
    Raise("error", text);
}

void UserMessageAlert(const char* text) {
    detail::EnterCall("AI User Suite.MessageAlert");
    Raise("message", text);
}

bool UserYesNoAlert(const char* text) {
    detail::EnterCall("AI User Suite.YesNoAlert");
    Raise("question", text);
    return State().questionAnswer;
}

// ---- ADM Basic Suite ----------------------------------------------------------

void ADMErrorAlert(const char* text) {
    detail::EnterCall("ADM Basic Suite.ErrorAlert");
    Raise("error", text);
}

void ADMMessageAlert(const char* text) {
    detail::EnterCall("ADM Basic Suite.MessageAlert");
    Raise("message", text);
}

bool ADMQuestionAlert(const char* text) {
    detail::EnterCall("ADM Basic Suite.QuestionAlert");
    Raise("question", text);
    return State().questionAnswer;
}

const hostsdk::AIUserSuite kUserSuite{UserErrorAlert,
                                      UserMessageAlert,
                                      UserYesNoAlert,
                                      detail::UserGetLocaleName,
                                      detail::UserSetProgressText,
                                      detail::UserUpdateProgress,
                                      detail::UserIsProgressCancelled,
                                      detail::UserCloseProgress,
                                      nullptr,   // OpenFileDialog: not served yet
                                      nullptr};  // SaveFileDialog: not served yet
const hostsdk::ADMBasicSuite kADMBasicSuite{ADMErrorAlert, ADMMessageAlert, ADMQuestionAlert};

}  // namespace

namespace detail {

const hostsdk::AIUserSuite* UserSuiteRecord() { return &kUserSuite; }
const hostsdk::ADMBasicSuite* ADMBasicSuiteRecord() { return &kADMBasicSuite; }

}  // namespace detail

const std::vector<Alert>& Alerts() { return State().alerts; }
void ClearAlerts() { State().alerts.clear(); }
void SetQuestionAnswer(bool answer) { State().questionAnswer = answer; }
void SetAlertObserver(std::function<void(const Alert&)> observer) { State().alertObserver = std::move(observer); }

}  // namespace standin
