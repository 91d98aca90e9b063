// Palettes as the host plays them: a panel with its native window, controls
// and window procedure, a floating (modeless) dialog, the script lines that
// click them at once, the application context pushed around their work and
// the holds on a plug-in that keep it loaded.
#include <string>
#include <vector>

#include "host/dialogs/room.h"
#include "host/runtime/room.h"
#include "standin/host/host_fixture.h"

namespace {

using namespace hostsdk;

// The callbacks below are plain functions and can capture nothing, so they report here. The log
// outlives each test, which is why SetUp empties it.
std::vector<std::string> gLog;
// Holds the procedure that SetWindowProc hands back when PaletteProc takes its place. PaletteProc
// calls it for every message other than a command, so it must be set before such a message
// arrives.
WindowProc gHostProc = nullptr;

intptr_t PaletteProc(PlatformWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam) noexcept {
    // A command ends here and is not passed on. The id of the clicked control comes in wParam, so
    // a click on control 3 logs "command 3".
    if (message == kWindowCommandMessage) {
        gLog.push_back("command " + std::to_string(wParam));
        return 0;
    }
    return gHostProc(window, message, wParam, lParam);
}

void OnButton(ItemRef, NotifierRef) noexcept { gLog.push_back("button"); }
void OnClose(DialogRef) noexcept { gLog.push_back("closed"); }

// Builds the floating dialog while DialogCreate runs it: one button, the close notifier, then the
// window is shown. An init proc is handed nothing but the dialog, so it acquires the suites it
// needs itself, afresh on each call.
HostError InitPalette(DialogRef dialog) noexcept {
    static const ADMItemSuite* items = nullptr;
    static const ADMDialogSuite* dialogs = nullptr;
    const void* suite = nullptr;
    standin::GetBasicSuite()->AcquireSuite(ADMItemSuite::kName, ADMItemSuite::kVersion, &suite);
    // Both acquisitions write to the same variable, so this pointer has to be taken before the
    // next one overwrites it.
    items = static_cast<const ADMItemSuite*>(suite);
    standin::GetBasicSuite()->AcquireSuite(ADMDialogSuite::kName, ADMDialogSuite::kVersion, &suite);
    dialogs = static_cast<const ADMDialogSuite*>(suite);
    const DialogRect rect{3, 29, 27, 53};
    // Item 3 is the id that the script line "click 3" names. The new item gets its notifier at
    // once, so a click on it logs "button".
    items->ItemSetNotifyProc(dialogs->DialogCreateItem(dialog, 3, kPicturePushButtonType, &rect, nullptr, nullptr),
                             OnButton);
    dialogs->DialogSetNotifyProc(dialog, OnClose);
    dialogs->DialogShow(dialog, 1);
    return kNoError;
}

class PalettesTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        gLog.clear();
        panels = Acquire<AIPanelSuite>();
        context = Acquire<AIContextSuite>();
        access = Acquire<SPAccessSuite>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use these
        // three pointers unchecked.
        ASSERT_TRUE(panels && context && access);
    }
    const AIPanelSuite* panels = nullptr;
    const AIContextSuite* context = nullptr;
    const SPAccessSuite* access = nullptr;
};

TEST_F(PalettesTest, APanelsButtonsReachTheWindowProcedureTheyInstalled) {
    PanelHandle panel = nullptr;
    ASSERT_EQ(panels->Create(standin::GetPluginRef(), "Test Palette", "Palette", 205, 78, 1, &panel), kNoError);
    bool shown = false;
    panels->IsShown(panel, &shown);
    EXPECT_TRUE(shown);
    void* native = nullptr;
    ASSERT_EQ(panels->GetPlatformWindow(panel, &native), kNoError);
    auto* window = static_cast<PlatformWindow*>(native);
    const IntRect button{3, 29, 27, 53}, banner{0, 0, 206, 26};
    EXPECT_EQ(window->ops->AddControl(window, kStaticPictureControl, 1, &banner, 181, nullptr), kNoError);
    EXPECT_EQ(window->ops->AddControl(window, kIconButtonControl, 3, &button, 183, "Plot"), kNoError);
    // Id 3 is already taken, so the second button is refused. The panel still has two controls,
    // and the first tip, "Plot", stays.
    EXPECT_EQ(window->ops->AddControl(window, kIconButtonControl, 3, &button, 183, "again"), kBadParameterError);
    ASSERT_EQ(standin::PanelControls(panel).size(), 2u);
    EXPECT_EQ(standin::PanelControls(panel)[1].tip, "Plot");

    std::string error;
    ASSERT_TRUE(standin::ClickPanelControl(panel, 3, &error)) << error;  // the host's own procedure takes it
    EXPECT_TRUE(gLog.empty());
    // The returned procedure is kept for two uses: PaletteProc forwards to it, and the test puts
    // it back before the panel is destroyed.
    gHostProc = window->ops->SetWindowProc(window, PaletteProc);
    ASSERT_NE(gHostProc, nullptr);
    EXPECT_EQ(gHostProc(window, 0x0F, 0, 0), 0);

    // A script line clicks the panel of that id at once.
    standin::DialogLine what = standin::DialogLine::Queued;
    ASSERT_TRUE(standin::RunDialogLine("\"Test Palette\" click 3", &what, &error)) << error;
    EXPECT_EQ(what, standin::DialogLine::Ran);
    // One entry, though the button was clicked twice: the first click came before PaletteProc was
    // installed and went to the host's own procedure.
    EXPECT_EQ(gLog, std::vector<std::string>{"command 3"});
    EXPECT_FALSE(standin::ClickPanelControl(panel, 1, &error)) << "a picture is no button";
    EXPECT_FALSE(standin::ClickPanelControl(panel, 9, &error));
    // Control 3 still exists, but a hidden panel takes no clicks, and the error says so.
    panels->Show(panel, false);
    EXPECT_FALSE(standin::ClickPanelControl(panel, 3, &error));
    EXPECT_NE(error.find("hidden"), std::string::npos);

    // Restoring the host's procedure and destroying the panel, as shut-down does.
    EXPECT_EQ(window->ops->SetWindowProc(window, gHostProc), PaletteProc);
    ASSERT_EQ(panels->Destroy(panel), kNoError);
    EXPECT_EQ(standin::FindPanel("Test Palette"), nullptr);
    // The handle of a destroyed panel is refused with an error.
    EXPECT_EQ(panels->Show(panel, true), kBadParameterError);
    ASSERT_TRUE(standin::RunDialogLine("\"Test Palette\" click 3", &what, &error));
    EXPECT_EQ(what, standin::DialogLine::Queued) << "no palette of that name: for the next modal dialog";
}

TEST_F(PalettesTest, AFloatingDialogTakesScriptActionsAtOnceAndClosesAtQuit) {
    standin::SetHostVersion(15, 0);
    const auto* dialogs = Acquire<ADMDialogSuite>();
    ASSERT_NE(dialogs, nullptr);
    ASSERT_NE(dialogs->DialogCreate(standin::GetPluginRef(), "Test Palette", 16061, 3, InitPalette, nullptr), nullptr);
    standin::DialogLine what = standin::DialogLine::Queued;
    std::string error;
    ASSERT_TRUE(standin::RunDialogLine("\"Test Palette\" click 3", &what, &error)) << error;
    EXPECT_EQ(what, standin::DialogLine::Ran);
    // A palette of this name is open, so a wrong item number fails here and now; the line is not
    // queued for a later modal dialog.
    EXPECT_FALSE(standin::RunDialogLine("\"Test Palette\" click 4", &what, &error));
    EXPECT_NE(error.find("no such item"), std::string::npos);
    // A floating dialog is not recorded among the modal calls.
    EXPECT_TRUE(standin::ModalCalls().empty());
    standin::CloseModelessDialogs();
    // "button" comes from the script's click and "closed" from CloseModelessDialogs, which runs
    // the close notifier and also makes the host forget the dialog.
    EXPECT_EQ(gLog, (std::vector<std::string>{"button", "closed"}));
    EXPECT_EQ(standin::FindModelessDialog("Test Palette"), nullptr);
}

TEST_F(PalettesTest, ContextsNestAndHoldsAreReleasedOnce) {
    AppContextHandle outer = nullptr, inner = nullptr;
    ASSERT_EQ(context->PushAppContext(standin::GetPluginRef(), &outer), kNoError);
    ASSERT_EQ(context->PushAppContext(standin::GetPluginRef(), &inner), kNoError);
    EXPECT_EQ(standin::AppContextDepth(), 2);
    // The refused pop changes nothing: both contexts can still be popped afterwards, inner before
    // outer, and the depth ends at 0.
    EXPECT_EQ(context->PopAppContext(outer), kBadParameterError) << "the inner one first";
    EXPECT_EQ(context->PopAppContext(inner), kNoError);
    EXPECT_EQ(context->PopAppContext(outer), kNoError);
    EXPECT_EQ(context->PopAppContext(outer), kBadParameterError);
    EXPECT_EQ(standin::AppContextDepth(), 0);
    void* window = nullptr;
    EXPECT_EQ(context->GetPlatformAppWindow(&window), kNoError);
    EXPECT_NE(window, nullptr);

    // The address of a static gives a non-null plug-in reference that is unique and stays valid
    // for the whole run.
    static char siblingAnchor;
    const auto sibling = reinterpret_cast<PluginRef>(&siblingAnchor);
    AccessRef self = nullptr, other = nullptr;
    ASSERT_EQ(access->AcquirePlugin(standin::GetPluginRef(), &self), kNoError);
    EXPECT_EQ(access->AcquirePlugin(sibling, &other), kBadParameterError) << "a plug-in the host does not know";
    // Registering an entry point is what makes the sibling known to the host, so the same
    // AcquirePlugin call that failed above now succeeds.
    standin::SetPluginMain(sibling, [](const char*, const char*, void*) noexcept -> int32_t { return 0; });
    ASSERT_EQ(access->AcquirePlugin(sibling, &other), kNoError);
    EXPECT_EQ(standin::HeldPluginCount(), 2);
    EXPECT_EQ(access->ReleasePlugin(self), kNoError);
    // A hold ends with its first release. Refusing the second keeps the count right: 2 holds, then
    // one release for each, gives 0.
    EXPECT_EQ(access->ReleasePlugin(self), kBadParameterError);
    EXPECT_EQ(access->ReleasePlugin(other), kNoError);
    EXPECT_EQ(standin::HeldPluginCount(), 0);
    // Withdraws the entry point registered above, so the sibling does not stay known to the host
    // after this test.
    standin::SetPluginMain(sibling, nullptr);
}

}  // namespace
