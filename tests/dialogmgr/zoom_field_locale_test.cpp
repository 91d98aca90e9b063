// The plot dialog's zoom field in a user's locale whose decimal separator is
// the comma: shown with a comma as the dialog's number fields are, read with
// the comma, and with the point as well.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <regex>
#include <string>

#include "dialogmgr/emulation.h"
#include "plotdialog/plot_dialog.h"
#include "shell/dialog_ids/plot.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "support/document_fixture.h"
#include "support/temp_folder.h"
#include "ui/plot_items.h"

namespace plexant::testing {
namespace {

constexpr const char* kRectangle = R"(<g inkscape:groupmode="layer" inkscape:label="A">
      <rect x="20" y="20" width="100" height="50" fill="none" stroke="#000"/>
    </g>)";

// A German locale compiled from the system's sources into a folder of the
// test's own, so that no installed locale is needed.
class ZoomFieldLocaleTest : public DocumentTest {
protected:
    void SetUp() override {
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + locales_.File("de_DE.UTF-8") + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << "localedef (package locales) makes de_DE.UTF-8";
        ::setenv("LOCPATH", locales_.path().c_str(), 1);
        ::setenv("LC_ALL", "de_DE.UTF-8", 1);
        DocumentTest::SetUp();
    }
    void TearDown() override {
        standin::SetModalHook(nullptr);
        DocumentTest::TearDown();
        ::unsetenv("LC_ALL");
        ::unsetenv("LOCPATH");
    }
    TempFolder locales_{"zoom-locale"};
};

std::string ZoomText() {
    char text[64] = "";
    sADMItem->ItemGetText(PlotItem(kZoomFieldItem), text, sizeof text);
    return text;
}

TEST_F(ZoomFieldLocaleTest, TheZoomFieldShowsAndReadsTheDecimalComma) {
    std::snprintf(gSettings->plotter, sizeof gSettings->plotter, "%s", "<kRovaT2>");
    Load(kRectangle);
    standin::SelectAll();
    bool ran = false;
    standin::SetModalHook([&ran](const standin::ModalCall& call) {
        if (call.name != kPlotDialogName) return 1;
        ran = true;
        EXPECT_STREQ(std::localeconv()->decimal_point, ",") << "the dialog runs in the user's locale";
        EXPECT_TRUE(std::regex_match(ZoomText(), std::regex("[0-9]+,[0-9]{2}%"))) << ZoomText();
        const struct {
            const char* typed;
            double zoom;
            const char* shown;
        } rows[] = {
            {"12,5", 0.125, "12,50%"},
            {"40.25", 0.4025, "40,25%"},  // the point is read too
            {"50,5%", 0.505, "50,5%"},    // a typed percentage stays as typed
            {"200", 2, "200,00%"},
        };
        for (const auto& row : rows) {
            dm::TypeText(dm::ToItem(PlotItem(kZoomFieldItem)), row.typed);
            EXPECT_NEAR(gSettings->previewZoom, row.zoom, 1e-6) << row.typed;
            EXPECT_EQ(ZoomText(), row.shown) << row.typed;
        }
        return static_cast<int>(kCloseItem);
    });
    standin::BeginTransaction();
    OpenPlotDialog(kPlotWholeDocument);
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace plexant::testing
