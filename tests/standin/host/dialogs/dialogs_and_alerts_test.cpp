// The host's dialog manager (modal dialogs with their user data) and the
// alerts of both alert suites.
#include <filesystem>
#include <string>

#include "host/dialogs/room.h"
#include "host/runtime/room.h"
#include "standin/host/host_fixture.h"

namespace {

using DialogsAndAlertsTest = HostTest;

// What the init proc saw; an init proc is a plain function.
const hostsdk::ADMDialogSuite* gDialogs = nullptr;
hostsdk::DialogRef gInitDialog = nullptr;
void* gInitUserData = nullptr;

hostsdk::HostError RememberUserData(hostsdk::DialogRef dialog) noexcept {
    gInitDialog = dialog;
    gInitUserData = gDialogs->DialogGetUserData(dialog);
    return hostsdk::kNoError;
}

TEST_F(DialogsAndAlertsTest, ModalRunsInitWithTheUserDataAndEndsAsTheHookSays) {
    standin::SetHostVersion(15, 0);
    gDialogs = Acquire<hostsdk::ADMDialogSuite>();
    ASSERT_NE(gDialogs, nullptr);
    int settings = 0;
    gInitUserData = nullptr;
    EXPECT_EQ(gDialogs->DialogModal(standin::GetPluginRef(), "Plexant Setup", 16000, 0, RememberUserData, &settings),
              1);
    EXPECT_EQ(gInitUserData, &settings);
    // The dialog is gone once Modal returns.
    EXPECT_EQ(gDialogs->DialogGetUserData(gInitDialog), nullptr);

    standin::SetModalHook([](const standin::ModalCall& call) { return call.resourceId == 16001 ? 2 : 7; });
    EXPECT_EQ(gDialogs->DialogModal(standin::GetPluginRef(), "Plexant Plot", 16001, 0, nullptr, nullptr), 2);

    const auto& calls = standin::ModalCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "Plexant Setup");
    EXPECT_EQ(calls[0].resourceId, 16000);
    EXPECT_EQ(calls[0].userData, &settings);
    EXPECT_EQ(calls[1].name, "Plexant Plot");
}

TEST_F(DialogsAndAlertsTest, EveryAlertIsRecordedObservedAndQuestionsAnswered) {
    standin::SetHostVersion(15, 0);
    auto* user = Acquire<hostsdk::AIUserSuite>();
    auto* adm = Acquire<hostsdk::ADMBasicSuite>();
    ASSERT_TRUE(user && adm);
    std::vector<std::string> observed;
    standin::SetAlertObserver([&observed](const standin::Alert& alert) {
        observed.push_back(alert.kind + ":" + alert.text);
    });

    user->ErrorAlert("e1");
    user->MessageAlert("m1");
    EXPECT_TRUE(user->YesNoAlert("q1"));
    adm->ShowErrorAlert("e2");
    adm->ShowMessageAlert(nullptr);
    standin::SetQuestionAnswer(false);
    EXPECT_FALSE(user->YesNoAlert("q3"));

    const std::vector<std::string> expected{"error:e1", "message:m1", "question:q1", "error:e2",
                                            "message:",  "question:q3"};
    EXPECT_EQ(observed, expected);
    ASSERT_EQ(standin::Alerts().size(), expected.size());
    EXPECT_EQ(standin::Alerts()[3].kind, "error");
    EXPECT_EQ(standin::Alerts()[3].text, "e2");
}

}  // namespace

TEST_F(DialogsAndAlertsTest, FileDialogsTakeTheirAnswersInOrderOrTheirDefaultButton) {
    auto* user = Acquire<hostsdk::AIUserSuite>();
    ASSERT_NE(user, nullptr);
    char path[64];
    // Unanswered: Save takes the default name in the current folder; Open has
    // no default file and is cancelled.
    ASSERT_EQ(user->SaveFileDialog("Save", "PXCommand.dat", path, sizeof path), 0);
    EXPECT_EQ(std::filesystem::path(path), std::filesystem::current_path() / "PXCommand.dat");
    EXPECT_EQ(user->OpenFileDialog("Open", path, sizeof path), hostsdk::kCanceledError);
    EXPECT_STREQ(path, "");
    // Answers are taken oldest first; an empty answer is Cancel; a path that
    // does not fit is refused, never cut.
    standin::AnswerFileDialog("/tmp/first.dat");
    standin::AnswerFileDialog("");
    standin::AnswerFileDialog("/tmp/" + std::string(100, 'x'));
    ASSERT_EQ(user->OpenFileDialog("Open", path, sizeof path), 0);
    EXPECT_STREQ(path, "/tmp/first.dat");
    EXPECT_EQ(user->SaveFileDialog("Save", "PXCommand.dat", path, sizeof path), hostsdk::kCanceledError);
    EXPECT_EQ(user->SaveFileDialog("Save", "PXCommand.dat", path, sizeof path), hostsdk::kBadParameterError);
    EXPECT_STREQ(path, "");
}
