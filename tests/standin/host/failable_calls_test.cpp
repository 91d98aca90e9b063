// Every stand-in call that can fail honours an injected fault: one row per
// suite (and each dialog-manager constructor), each failed once, each
// expected to answer the injected code, or null or -1 where it answers no
// code.
#include <functional>

#include "host/dialogs/room.h"
#include "host/runtime/room.h"
#include "standin/host/host_fixture.h"

namespace {

using FailableCallsTest = HostTest;

// This code is used for the faults alone. Most rows pass null handles, which a call may refuse
// with a code of its own, so only a distinct value shows that the answer came from the injected
// fault.
constexpr hostsdk::HostError kInjected = hostsdk::FourCC("FLT!");

// The code a call answered; kInjected for a null (or -1) where the call has no code.
using Call = std::function<hostsdk::HostError()>;

// This turns a pointer into a code, so that calls answering a pointer fit the same comparison as
// the rest. A call that wrongly succeeds gives kNoError here and fails the row.
hostsdk::HostError NullMeansFailed(const void* result) { return result == nullptr ? kInjected : hostsdk::kNoError; }

// The suites and a few shared arguments are prepared while no fault is set. The table then pairs
// the name of each call with a lambda that makes it, and the loop at the end sets the fault, makes
// the call and compares the answer and the call count. A new row needs nothing but a name and a
// matching lambda.
TEST_F(FailableCallsTest, EachCallAnswersTheFaultInjectedForIt) {
    // The version must be set before the suites are acquired, because the ADM suites at the end of
    // the list depend on it.
    standin::SetHostVersion(15, 0);  // the dialog-manager suites too
    using namespace hostsdk;
    const auto* blocks = Acquire<SPBlocksSuite>();
    const auto* access = Acquire<SPAccessSuite>();
    const auto* plugins = Acquire<SPPluginsSuite>();
    const auto* iface = Acquire<SPInterfaceSuite>();
    const auto* plugin = Acquire<AIPluginSuite>();
    const auto* runtime = Acquire<AIRuntimeSuite>();
    const auto* user = Acquire<AIUserSuite>();
    const auto* hostBlocks = Acquire<AIBlockSuite>();
    const auto* md = Acquire<AIMdMemorySuite>();
    const auto* artStyle = Acquire<AIArtStyleSuite>();
    const auto* blend = Acquire<AIBlendStyleSuite>();
    const auto* expand = Acquire<AIExpandSuite>();
    const auto* actions = Acquire<AIActionManagerSuite>();
    const auto* artSets = Acquire<AIArtSetSuite>();
    const auto* art = Acquire<AIArtSuite>();
    const auto* pathStyle = Acquire<AIPathStyleSuite>();
    const auto* custom = Acquire<AICustomColorSuite>();
    const auto* conversion = Acquire<AIColorConversionSuite>();
    const auto* document = Acquire<AIDocumentSuite>();
    const auto* layers = Acquire<AILayerSuite>();
    const auto* menus = Acquire<AIMenuSuite>();
    const auto* group = Acquire<AIGroupSuite>();
    const auto* matching = Acquire<AIMatchingArtSuite>();
    const auto* notifiers = Acquire<AINotifierSuite>();
    const auto* paths = Acquire<AIPathSuite>();
    const auto* prefs = Acquire<AIPreferenceSuite>();
    const auto* symbols = Acquire<AISymbolSuite>();
    const auto* tags = Acquire<AITagSuite>();
    const auto* legacy = Acquire<AILegacyTextConversionSuite>();
    const auto* frames = Acquire<AITextFrameSuite>();
    const auto* undo = Acquire<AIUndoSuite>();
    const auto* tools = Acquire<AIToolSuite>();
    const auto* annotators = Acquire<AIAnnotatorSuite>();
    const auto* panels = Acquire<AIPanelSuite>();
    const auto* context = Acquire<AIContextSuite>();
    const auto* math = Acquire<AIRealMathSuite>();
    const auto* bezier = Acquire<AIRealBezierSuite>();
    const auto* construction = Acquire<AIPathConstructionSuite>();
    const auto* drawArt = Acquire<AIDrawArtSuite>();
    const auto* transform = Acquire<AITransformArtSuite>();
    const auto* dialogs = Acquire<ADMDialogSuite>();
    const auto* items = Acquire<ADMItemSuite>();
    const auto* images = Acquire<ADMImageSuite>();

    // The rows share these variables as arguments and outputs, and their values are not checked.
    // The plug-in reference and the art stay null on purpose: a row passes only if the fault is
    // answered before the arguments are judged, so no real art or plug-in is needed.
    void* block = nullptr;
    PluginRef ref = nullptr;
    int32_t n = 0;
    int16_t shortValue = 0;
    bool flag = false;
    char text[16];
    ArtHandle someArt = nullptr;
    ArtSetHandle set = nullptr;
    // The identity can be inverted, so InvertMatrix has no reason of its own to fail in its row.
    RealMatrix matrix{1, 0, 0, 1, 0, 0};
    RealBezier curve{};
    float length = 0;
    // This dialog must exist before the loop starts, since the ItemCreate row needs one to put its
    // item in. It is made with the real plug-in reference and no fault set, so a null here means
    // that the preparation failed, and the test stops.
    DialogRef dialog = dialogs->DialogCreate(standin::GetPluginRef(), "Failing", 1, 0, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    const DialogRect rect{0, 0, 10, 10};

    // The text is the suite's name, a dot and the function's name. It is the key both for setting
    // the fault and for counting the calls, so it must match the function its lambda calls. The
    // lambdas capture by reference and may run only while the variables above are alive, which
    // holds because the loop is in the same function.
    const struct {
        const char* function;
        Call call;
    } rows[] = {
        {"SP Blocks Suite.AllocateBlock", [&] { return blocks->AllocateBlock(8, "x", &block); }},
        {"SP Access Suite.GetPluginRef", [&] { return access->GetPluginRef(&ref); }},
        {"SP Access Suite.AcquirePlugin",
         [&] {
             // An output that only one row needs is declared within its lambda. It may stay
             // uninitialised, here and in the rows below, because the call is expected to fail and
             // nothing reads it afterwards.
             AccessRef a;
             return access->AcquirePlugin(ref, &a);
         }},
        {"AI Context Suite.PushAppContext",
         [&] {
             AppContextHandle c;
             return context->PushAppContext(ref, &c);
         }},
        {"SP Plug-ins Suite.GetPluginFileSpec",
         [&] {
             PlatformFileSpec s;
             return plugins->GetPluginFileSpec(ref, &s);
         }},
        {"SP Interface Suite.SendMessage", [&] { return iface->SendMessage(ref, "a", "b", nullptr, &n); }},
        {"AI Plugin Suite.SetPluginOptions", [&] { return plugin->SetPluginOptions(ref, 0); }},
        {"AI Runtime Suite.GetAppMajorVersion", [&] { return runtime->GetAppMajorVersion(&n); }},
        {"AI User Suite.GetLocaleName", [&] { return user->GetLocaleName(text, sizeof text); }},
        {"AI User Suite.OpenFileDialog", [&] { return user->OpenFileDialog("t", text, sizeof text); }},
        {"AI Block Suite.AllocateBlock",
         [&] {
             HostBlock b;
             return hostBlocks->AllocateBlock(8, &b);
         }},
        {"AI MdMemory Suite.DisposeHandle", [&] { return md->DisposeHandle(nullptr); }},
        {"AI Art Style Suite.GetArtStyle",
         [&] {
             ArtStyleHandle s;
             return artStyle->GetArtStyle(someArt, &s);
         }},
        {"AI Blend Style Suite.GetOpacity",
         [&] {
             float o;
             return blend->GetOpacity(someArt, &o);
         }},
        {"AI Expand Suite.Expand", [&] { return expand->Expand(someArt, 0, 1); }},
        {"AI Action Manager Suite.PlayActionEvent", [&] { return actions->PlayActionEvent("x", 0, nullptr); }},
        {"AI Art Set Suite.NewArtSet", [&] { return artSets->NewArtSet(&set); }},
        {"AI Art Suite.NewArt", [&] { return art->NewArt(kPathArt, kPlaceAboveAll, nullptr, &someArt); }},
        {"AI Path Style Suite.GetPathStyle",
         [&] {
             PathStyle s;
             return pathStyle->GetPathStyle(someArt, &s);
         }},
        {"AI Custom Color Suite.CountCustomColors", [&] { return custom->CountCustomColors(&n); }},
        {"AI Color Conversion Suite.GrayToRGB",
         [&] {
             RGBColorValue c;
             return conversion->GrayToRGB(0.5f, &c);
         }},
        {"AI Document Suite.GetDocumentRulerUnits", [&] { return document->GetDocumentRulerUnits(&shortValue); }},
        {"AI Layer Suite.CountLayers", [&] { return layers->CountLayers(&n); }},
        {"AI Menu Suite.CountMenuItems", [&] { return menus->CountMenuItems(&n); }},
        {"AI Group Suite.GetGroupClipped", [&] { return group->GetGroupClipped(someArt, &flag); }},
        {"AI Matching Art Suite.GetSelectedArt",
         [&] {
             // The call would answer a list of art here. As it is expected to fail, the row has no
             // list to release.
             ArtHandle* m;
             return matching->GetSelectedArt(&m, &n);
         }},
        {"AI Notifier Suite.IsNotifierActive", [&] { return notifiers->IsNotifierActive(nullptr, &flag); }},
        {"AI Path Suite.GetPathSegmentCount", [&] { return paths->GetPathSegmentCount(someArt, &shortValue); }},
        {"AI Preference Suite.GetIntegerPreference", [&] { return prefs->GetIntegerPreference("p", "k", &n); }},
        {"AI Preference Suite.PutIntegerPreference", [&] { return prefs->PutIntegerPreference("p", "k", 1); }},
        {"AI Symbol Suite.BreakLinkToSymbol",
         [&] {
             ArtHandle r;
             return symbols->BreakLinkToSymbol(someArt, &r);
         }},
        {"AI Tag Suite.SetTag", [&] { return tags->SetTag(someArt, "t", "v"); }},
        {"AI Legacy Text Conversion Suite.ConvertToNative",
         [&] {
             ArtHandle r;
             return legacy->ConvertToNative(someArt, &r);
         }},
        {"AI Text Frame Suite.CreateOutline",
         [&] {
             ArtHandle r;
             return frames->CreateOutline(someArt, &r);
         }},
        {"AI Undo Suite.UndoChanges", [&] { return undo->UndoChanges(); }},
        {"AI Tool Suite.GetToolNumberFromName", [&] { return tools->GetToolNumberFromName("t", &n); }},
        {"AI Annotator Suite.SetAnnotatorActive", [&] { return annotators->SetAnnotatorActive(nullptr, true); }},
        {"AI Panel Suite.IsShown", [&] { return panels->IsShown(nullptr, &flag); }},
        {"AI Panel Suite.Create",
         [&] {
             PanelHandle p;
             return panels->Create(ref, "p", "t", 10, 10, 1, &p);
         }},
        {"AI Real Math Suite.InvertMatrix", [&] { return math->InvertMatrix(&matrix); }},
        {"AI Real Bezier Suite.BezierLength", [&] { return bezier->BezierLength(&curve, 0.1f, &length); }},
        {"AI PathConstruction Suite.CurvesToPoints",
         [&] {
             // Zero curves and null pointers are enough, since the fault is to be answered before
             // any curve is looked at.
             RealPoint* points = nullptr;
             return construction->CurvesToPoints(0, nullptr, 1, 1, &n, &points, nullptr, nullptr);
         }},
        {"AI Draw Art Suite.CreateImagePort",
         [&] {
             DrawPortHandle p;
             return drawArt->CreateImagePort(4, 4, &p);
         }},
        {"AI Draw Art Suite.DrawArt",
         [&] {
             // Unlike the pure outputs above, this structure is an input, so it is cleared to keep
             // the call from reading undefined values.
             DrawArtData d{};
             return drawArt->DrawArt(&d);
         }},
        {"AI Transform Art Suite.TransformArt", [&] { return transform->TransformArt(someArt, &matrix, 1, 0); }},
        {"ADM Dialog Suite.DialogCreate",
         [&] { return NullMeansFailed(dialogs->DialogCreate(ref, "d", 1, 0, nullptr, nullptr)); }},
        {"ADM Dialog Suite.DialogModal",
         [&] { return dialogs->DialogModal(ref, "d", 1, 0, nullptr, nullptr) == -1 ? kInjected : kNoError; }},
        {"ADM Item Suite.ItemCreate",
         [&] { return NullMeansFailed(items->ItemCreate(dialog, 1, kUserType, &rect, nullptr, nullptr)); }},
        {"ADM Image Suite.ImageCreate", [&] { return NullMeansFailed(images->ImageCreate(10, 10)); }},
    };
    // The rows use EXPECT and name their function, so one call that ignores its fault is reported
    // without hiding the rows after it.
    for (const auto& row : rows) {
        // The fault is set just before its own call and for that function alone, so the other rows
        // and the preparation above are not touched by it.
        standin::FailCall(row.function, kInjected);
        // The count is taken as a difference because a function may have been called before:
        // DialogCreate already made the shared dialog, so its count need not start at 0.
        const int before = standin::CallCount(row.function);
        EXPECT_EQ(row.call(), kInjected) << row.function;
        // A failed call still counts as one call. If the name in the row does not belong to the
        // function the lambda calls, the count for that name stays where it was and this check
        // says so.
        EXPECT_EQ(standin::CallCount(row.function), before + 1) << row.function << " was not reached";
    }
    // The -1 in the DialogModal row alone does not show whether a dialog was opened before the
    // failure. The empty list of modal calls does.
    EXPECT_TRUE(standin::ModalCalls().empty()) << "a failed DialogModal ran no dialog";
}

}  // namespace
