// Error frames, ReportError and the cautions.
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/dialogs/room.h"
#include "host/runtime/room.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/text_format.h"
#include "support/language_entries.h"
#include "support/plugin_fixture.h"

namespace plexant::testing {
namespace {

// ---- Error frames -------------------------------------------------------------

struct Witness {
    // The destructor writes the name, so the log shows which scopes were unwound and in what
    // order. The log must outlive every Witness that points to it.
    std::vector<std::string>* log;
    const char* name;
    ~Witness() { log->push_back(name); }
};

// The two "after" lines are logged only if RaiseIfError returns; a raise that unwinds leaves just
// "inner" and "middle".
void RaiseTwoLevelsDown(std::vector<std::string>* log, int32_t code) {
    Witness middle{log, "middle"};
    [&] {
        Witness inner{log, "inner"};
        RaiseIfError(code);
        log->push_back("after raise");
    }();
    log->push_back("after inner");
}

TEST(ErrorFrames, RaiseUnwindsToTheInnermostCatchPoint) {
    std::vector<std::string> log;
    // Starts at -1, a value neither success nor PortNotFound would leave, so a missing assignment
    // shows.
    int32_t inner = -1;
    const int32_t outer = CatchErrors([&] {
        inner = CatchErrors([&] { RaiseTwoLevelsDown(&log, PortNotFound); });
        log.push_back("outer goes on");
    });
    // The inner catch point takes the code, so the outer one ends with 0 and its body runs on.
    // gLastError still holds the code afterwards, and the frame list is empty again.
    EXPECT_EQ(inner, PortNotFound);
    EXPECT_EQ(gLastError, PortNotFound);
    EXPECT_EQ(outer, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "middle", "outer goes on"}));
    EXPECT_EQ(gErrorFrameTop, nullptr);
}

TEST(ErrorFrames, RaiseWithoutFrameOrWithZeroGoesOn) {
    std::vector<std::string> log;
    // No CatchErrors is active here, so the raise simply returns. Both "after" lines appear, each
    // before the Witness of its own scope is destroyed.
    RaiseTwoLevelsDown(&log, PortNotFound);
    EXPECT_EQ(log, (std::vector<std::string>{"after raise", "inner", "after inner", "middle"}));
    EXPECT_EQ(CatchErrors([] { RaiseIfError(0); }), 0);
    EXPECT_EQ(gErrorFrameTop, nullptr);
}

TEST(ErrorFrames, ForeignExceptionsBecomeCodesAndLeaveNoFrame) {
    // The nested CatchErrors has already ended when bad_alloc is thrown, so this also shows that a
    // finished inner frame leaves the outer one working.
    EXPECT_EQ(CatchErrors([] { CatchErrors([] {}); throw std::bad_alloc(); }), hostsdk::kOutOfMemoryError);
    // The inner call absorbs the runtime_error, so the outer one sees no error and gives 0.
    EXPECT_EQ(CatchErrors([] { CatchErrors([] { throw std::runtime_error("x"); }); }), 0);
    EXPECT_EQ(gErrorFrameTop, nullptr);
}

// ---- Messages -----------------------------------------------------------------

class ReportErrorTest : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        ASSERT_EQ(Start(), 0);
        HoldSuites();
        // Drops alerts from start-up, so LastAlert speaks only of what the test itself caused.
        standin::ClearAlerts();
    }
    void TearDown() override {
        // The table may point into language_, which the fixture owns. It is detached before the
        // base TearDown, so shutdown does not work on the vector's memory.
        if (gSettings != nullptr) gSettings->languageTable = nullptr;
        PluginTest::TearDown();
    }

    // A language table of the test's own, in place of the file.
    void UseLanguage(std::vector<LanguageEntry> entries) {
        // The pointer is taken after the move, because the assignment may free the former storage.
        // language_ must not be changed elsewhere while gSettings points into it.
        language_ = std::move(entries);
        gSettings->languageTable = language_.data();
        gSettings->languageCount = static_cast<int32_t>(language_.size());
    }

    // "(none)" stands in for a missing alert, so a comparison fails with a readable text instead
    // of calling back() on an empty list.
    std::string LastAlert() const {
        return standin::Alerts().empty() ? std::string("(none)") : standin::Alerts().back().text;
    }

    std::vector<LanguageEntry> language_;
};

LanguageEntry MessageEntry(const char* key, const std::string& text) { return MakeEntry("", key, text); }

TEST_F(ReportErrorTest, ShowsTheMessageOfEveryKindOfCode) {
    UseLanguage({MessageEntry("<kPlotOutErrorMsg>", "The plot could not be sent."),
                 MessageEntry("<kErrorMsg>", "Error %d occurred.")});
    // The table holds just two texts. A code with its own message shows that text, or the bare key
    // if the table lacks it; a code without one goes through <kErrorMsg> with its decimal value,
    // so 0x7018 becomes 28696. The last case has a text that does not come from the table.
    const struct {
        int32_t code;
        std::string text;
    } cases[] = {
        {PlotOutError, "The plot could not be sent."},
        {TomboNotFound, "<kTomboNotFoundMsg>"},  // no text in the file: the key
        {hostsdk::kCanceledError, "<kCanceledErrMsg>"},
        {kWinAccessDenied, "<kPortInUseMsg>"},
        {kWinIoDevice, "The plot could not be sent."},
        {kPortLibraryReadTimeout, "<kReadTimeOverMsg>"},
        {12345, "Error 12345 occurred."},
        {0x7018, "Error 28696 occurred."},
        {hostsdk::kMenuGroupMissingError, "Error " + std::to_string(hostsdk::kMenuGroupMissingError) + " occurred."},
        {LanguageFileNotFound, "The language file used by Plexant is not found."},
    };
    for (const auto& c : cases) {
        ReportError(c.code);
        EXPECT_EQ(LastAlert(), c.text) << c.code;
        EXPECT_EQ(standin::Alerts().back().kind, "error");
    }
    // None of these codes opens a dialog, unlike the port-not-found codes tested further down.
    EXPECT_TRUE(standin::ModalCalls().empty());
}

TEST_F(ReportErrorTest, ErrorFormatFromTheLanguageFileIsCheckedAndBounded) {
    // A format must carry exactly one %d to be filled in. The 300 x's are cut to 127, which leaves
    // room for the closing null in a 128-byte message, and the number is lost with the rest.
    const struct {
        std::string format;
        std::string shown;
    } cases[] = {
        {"Code %s here %n", "Code %s here %n"},  // wrong conversions: shown as it stands
        {"%d and %d", "%d and %d"},
        {"100%% sure: %5d", "100% sure: 12345"},
        {std::string(300, 'x') + "%d", std::string(127, 'x')},
    };
    for (const auto& c : cases) {
        UseLanguage({MessageEntry("<kErrorMsg>", c.format)});
        ReportError(12345);
        EXPECT_EQ(LastAlert(), c.shown) << c.format;
    }
}

TEST_F(ReportErrorTest, LongMessagesAreShownWholeAndCutOnlyBetweenCharacters) {
    // 480 + 5 = 485 bytes, far beyond the 127 that the formatted error text is held to, so a
    // message shown as it stands must not share that limit.
    const std::string long_ = std::string(480, 'x') + " end.";  // the language file's texts reach 511 bytes
    const std::string accented = "yyyyyy\u00e9";                // 8 bytes, the last two one character
    UseLanguage({MessageEntry("<kTomboSizeErrorMsg>", long_), MessageEntry("<kPlotOutErrorMsg>", accented)});
    ReportError(TomboSizeError);
    EXPECT_EQ(LastAlert(), long_);
    ReportError(PlotOutError);
    EXPECT_EQ(LastAlert(), accented);
    char small[8];
    FormatErrorText(PlotOutError, small, sizeof small);
    EXPECT_EQ(std::string(small), "yyyyyy") << "no half character";
}

TEST_F(ReportErrorTest, PortNotFoundOpensTheCommunicationSettings) {
    UseLanguage({});  // the keys themselves, whatever language file start-up found
    // The braces turn PortNotFound into an int32_t, since a braced list in a range-for needs one
    // common element type.
    for (int32_t code : {int32_t{PortNotFound}, kWinFileNotFound, kWinPathNotFound, kWinBadPathName}) {
        // Reset on every turn, so the 1 checked below was set by this code's report and not left
        // by the one before.
        gSettings->setupTab = 0;
        const size_t before = standin::ModalCalls().size();
        // Raised two levels below a command that reports what it catches.
        const int32_t caught = CatchErrors([&] { [&] { [&] { RaiseIfError(code); }(); }(); });
        ReportError(caught);
        EXPECT_EQ(LastAlert(), "<kPortNotFoundMsg>");
        // Exactly one more dialog per report; ASSERT, because back() below would otherwise read an
        // older call or an empty list.
        ASSERT_EQ(standin::ModalCalls().size(), before + 1) << code;
        const standin::ModalCall& modal = standin::ModalCalls().back();
        EXPECT_EQ(modal.name, "Plexant Setting Dialog");
        EXPECT_EQ(modal.resourceId, 16003);
        EXPECT_EQ(reinterpret_cast<intptr_t>(modal.userData), 2);
        EXPECT_EQ(gSettings->setupTab, 1);
    }
}

// Without a dialog manager the cautions fall back to the host's alerts (the
// dialogs themselves: dialog_cautions_test).
TEST_F(ReportErrorTest, CautionsAskAndShowByNumber) {
    const WithoutDialogManager noDialogs;
    UseLanguage({MessageEntry("<kOffscaleMsg2>", "Beyond the sheet.")});
    standin::SetQuestionAnswer(false);
    EXPECT_FALSE(AskCaution(2));
    EXPECT_EQ(LastAlert(), "Beyond the sheet.");
    standin::SetQuestionAnswer(true);
    EXPECT_TRUE(AskCaution(2));

    standin::ClearAlerts();
    bool showAgain = false;
    // Numbers without a caution, 34, 48 and -1, answer false and show nothing, even though the
    // question answer is still true.
    EXPECT_FALSE(AskCaution(34)) << "there is no caution 34";
    EXPECT_FALSE(AskCaution(48));
    EXPECT_FALSE(AskCautionWithDontShow(34, &showAgain, true));
    ShowCaution(-1);
    EXPECT_TRUE(standin::Alerts().empty());

    // The answer is still true from above. showAgain began as false, so the check after this call
    // shows that the caution wrote to it.
    EXPECT_TRUE(AskCautionWithDontShow(43, &showAgain, true));
    EXPECT_TRUE(showAgain);
    ShowCautionInfo(27);
    // The table has no entry for this key, so the key itself is shown.
    EXPECT_EQ(LastAlert(), "<kShadowColorCautionMsg>");
}

TEST(TextFormat, AcceptsOnlyTheExpectedConversions) {
    // clang-format off
    const struct {
        // The expected string has one letter per conversion, in order; "%%" counts as none. Both a
        // missing and a surplus conversion refuse the format.
        const char* format;
        const char* expected;
        bool ok;
    } cases[] = {
        {"%d", "d", true},          {"%-08d%%", "d", true}, {"no conversion", "", true},
        {"%d", "", false},          {"%s", "d", false},     {"%ld", "d", false},
        {"%n", "d", false},         {"%d %s", "ds", true},  {"%.2f mm", "f", true},
        {"trailing %", "", false},
        // A width or precision of more than two digits would pad one text to any size.
        {"%3d", "d", true},         {"%02d", "d", true},    {"%99d %.99d", "dd", true},
        {"%100d", "d", false},      {"%.100d", "d", false}, {"%d %d %1000000000d", "ddd", false},
        {"%.2147483647d", "d", false}, {"%-0100d", "d", false}, {"%99999f", "f", false},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(FormatHasConversions(c.format, c.expected), c.ok) << c.format;
}

TEST(TextFormat, FormatsValuesOnlyIntoTheirOwnConversions) {
    // %%  becomes a single percent sign and takes no argument, so three values serve the three %d.
    EXPECT_EQ(FormatLocalized("Plotting copy %d of %d... %d%%", 1, 2, 50), "Plotting copy 1 of 2... 50%");
    EXPECT_EQ(FormatLocalized("%3d|%-3d|", 7, 8), "  7|8  |");
    // The third width has three digits, which refuses the whole format: it comes back unchanged,
    // and the first two values are not filled in either.
    EXPECT_EQ(FormatLocalized("%d %d %100d", 1, 2, 3), "%d %d %100d");
    EXPECT_EQ(FormatLocalized("%d of %d", 1), "%d of %d");
    // The type of each argument is compared too: an int is never passed to %s, which would read it
    // as a pointer.
    EXPECT_EQ(FormatLocalized("%s", 1), "%s");
    EXPECT_EQ(FormatLocalized("%s could not be opened: %s", "/a/b.pdf", "No such file"),
              "/a/b.pdf could not be opened: No such file");
    EXPECT_EQ(FormatLocalized("%d: %s", "text", "text"), "%d: %s");
    EXPECT_EQ(FormatLocalized("%.1f mm", 2.5), "2.5 mm");
}

}  // namespace
}  // namespace plexant::testing
