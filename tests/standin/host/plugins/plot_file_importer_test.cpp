// The sibling importer "Plexant Import Plot File": a plot file in either
// command family becomes paths on the current layer, one per cut, newest on
// top, at the delivered step size; the file dialog answers when the dialog
// is not hidden; a cancel places nothing, unreadable files are answered.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "host/dialogs/room.h"
#include "host/document/document.h"
#include "host/files/room.h"
#include "host/plugins/room.h"
#include "host/runtime/room.h"
#include "standin/host/host_fixture.h"

namespace {

using namespace hostsdk;

class ImporterTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        standin::Document& doc = standin::CurrentDocument();
        doc.InsertLayer(0, "Other");
        target = doc.InsertLayer(1, "Target");
        doc.currentLayer = target;
        importer = standin::InstallImporterPlugin();
        file = std::filesystem::temp_directory_path() / ("importer_test_" + std::to_string(::getpid()) + ".dat");
    }
    void TearDown() override {
        std::filesystem::remove(file);
        HostTest::TearDown();
    }

    void Deliver(const std::string& bytes, double stepMm, bool hide = true) {
        std::ofstream(file, std::ios::binary) << bytes;
        standin::SetPreference("OrventoImportPlotFile", "DeliveryFilePath",
                               standin::PreferenceValue::String(file.string()));
        standin::SetPreference("OrventoImportPlotFile", "DeliveryStepSize", standin::PreferenceValue::Real(stepMm));
        standin::SetPreference("OrventoImportPlotFile", "HideDialog", standin::PreferenceValue::Bool(hide));
    }
    // The importer's menu command, sent through the host as the plug-in sends it.
    HostError RunImporter() {
        const auto* iface = Acquire<SPInterfaceSuite>();
        MenuMessage message{standin::NewMessageData(), standin::FindMenuItem(standin::kImporterMenuItem)};
        int32_t result = 0;
        EXPECT_EQ(iface->SendMessage(importer, kCallerMenu, kSelectorGo, &message, &result), kNoError);
        return result;
    }
    std::vector<standin::ArtId> Imported() { return standin::CurrentDocument().LayerArt(target); }

    standin::LayerId target = 0;
    PluginRef importer = nullptr;
    std::filesystem::path file;
};

TEST_F(ImporterTest, EachCutBecomesAPathOnTheCurrentLayerInCommandOrder) {
    ASSERT_NE(standin::FindMenuItem(standin::kImporterMenuItem), nullptr);
    // A closed square of 400 steps, then an open line; 0.05 mm a step.
    Deliver("IN;IP0,0,1,1;PU0,0;PD400,0,400,400,0,400,0,0;PU800,0;PD1200,0;PU;", 0.05);
    ASSERT_EQ(RunImporter(), kNoError);
    const auto art = Imported();
    ASSERT_EQ(art.size(), 2u);
    const standin::Document& doc = standin::CurrentDocument();
    // Taken from the last to the first, the paths follow the commands.
    const standin::Art* square = doc.GetArt(art[1]);
    const standin::Art* line = doc.GetArt(art[0]);
    const double pt = 0.05 * 2.834645669291339;
    ASSERT_EQ(square->segments.size(), 5u);
    EXPECT_TRUE(square->closed);
    EXPECT_NEAR(square->segments[2].p.h, 400 * pt, 1e-9);
    EXPECT_NEAR(square->segments[2].p.v, 400 * pt, 1e-9);
    EXPECT_FALSE(line->closed);
    EXPECT_NEAR(line->segments[1].p.h, 1200 * pt, 1e-9);
    EXPECT_TRUE(line->style->stroke);
    EXPECT_FALSE(line->style->fill);
    EXPECT_TRUE(doc.LayerArt(doc.FindLayer("Other")).empty());
}

TEST_F(ImporterTest, ETXCommandsReadAsWell) {
    Deliver(std::string("=\x03\x03M0,0\x03") + "D100,0\x03" + "D100,50\x03" + "M0,0\x03", 0.025);
    ASSERT_EQ(RunImporter(), kNoError);
    ASSERT_EQ(Imported().size(), 1u);
    EXPECT_EQ(standin::CurrentDocument().GetArt(Imported()[0])->segments.size(), 3u);
}

// A command longer than the plotter reads is left out, and the importer
// says how many and where the first lies; the rest is placed.
TEST_F(ImporterTest, CommandsTooLongToReadAreLeftOutAndNamed) {
    std::string points;
    for (int i = 1; i <= 1000; ++i) points += (i > 1 ? "," : "") + std::to_string(i) + "," + std::to_string(i);
    const std::string overlong = "PD" + points + ";";
    const struct {
        std::string bytes;
        size_t cuts;
        std::string alert;
    } cases[] = {
        {"IN;PU0,0;" + overlong + "PU0,0;PD10,10;PU;", 1,
         "Import Plot File: a command longer than 256 bytes was left out (at byte 9); the rest of the file was "
         "placed."},
        {"IN;PU0,0;" + overlong + overlong + "PU;", 0,
         "Import Plot File: 2 commands longer than 256 bytes were left out (the first at byte 9); the rest of the "
         "file was placed."},
        {"IN;PU0,0;PD10,10;PU;", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alert);
        const size_t before = Imported().size();
        standin::ClearAlerts();
        Deliver(c.bytes, 0.025);
        ASSERT_EQ(RunImporter(), kNoError);
        EXPECT_EQ(Imported().size() - before, c.cuts);
        if (c.alert.empty()) {
            EXPECT_TRUE(standin::Alerts().empty());
        } else {
            ASSERT_EQ(standin::Alerts().size(), 1u);
            EXPECT_EQ(standin::Alerts()[0].kind, "message");
            EXPECT_EQ(standin::Alerts()[0].text, c.alert);
        }
    }
}

// A cut reaching farther than a saved drawing can hold is left out and its
// command named, so that the document around the import can still be saved
// (the writer's own oracle: it throws on a number it cannot write back).
TEST_F(ImporterTest, CutsBeyondWhatADrawingHoldsAreLeftOutAndNamed) {
    const struct {
        std::string bytes;
        size_t cuts;
        std::string alert;
    } cases[] = {
        {"IN;PU0,0;PD99999999999999999999,1;PU;PU0,0;PD10,10;PU;", 1,
         "Import Plot File: a cut reaching farther than a drawing can hold (5e+08 pt from the origin) was left out "
         "(the first drawn by the command PD1e+20,1); the rest of the file was placed."},
        {"IN;PU0,0;PD21474836480,0;PU;PU0,-21474836480;PD0,0;PU;", 0,
         "Import Plot File: 2 cuts reaching farther than a drawing can hold (5e+08 pt from the origin) were left "
         "out (the first drawn by the command PD2.14748e+10,0); the rest of the file was placed."},
        // 5e8 pt is 7.05e9 steps of 0.025 mm: one step short of it is placed.
        {"IN;PU0,0;PD7055555555,0;PU;", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const size_t before = Imported().size();
        standin::ClearAlerts();
        Deliver(c.bytes, 0.025);
        ASSERT_EQ(RunImporter(), kNoError);
        EXPECT_EQ(Imported().size() - before, c.cuts);
        if (c.alert.empty()) {
            EXPECT_TRUE(standin::Alerts().empty());
        } else {
            ASSERT_EQ(standin::Alerts().size(), 1u);
            EXPECT_EQ(standin::Alerts()[0].text, c.alert);
        }
        EXPECT_NO_THROW(standin::WriteSvg(standin::CurrentDocument()));
    }
}

TEST_F(ImporterTest, TheFileDialogUnreadableFilesAndCancelsAreAnswered) {
    Deliver("PU0,0;PD10,10;", 0.025, false);
    standin::AnswerFileDialog(file.string());
    EXPECT_EQ(RunImporter(), kNoError);
    EXPECT_EQ(Imported().size(), 1u);
    standin::AnswerFileDialog("");
    EXPECT_EQ(RunImporter(), kNoError) << "a cancel is no failure";
    EXPECT_EQ(RunImporter(), kNoError) << "nobody there: the dialog is cancelled";
    EXPECT_EQ(Imported().size(), 1u);

    Deliver("PU0,0;PD10,10;", 0.025);
    std::filesystem::remove(file);
    EXPECT_EQ(RunImporter(), standin::kPlotFileUnreadable);
    standin::SetPreference("OrventoImportPlotFile", "DeliveryFilePath", standin::PreferenceValue::String(""));
    EXPECT_EQ(RunImporter(), kBadParameterError);
    EXPECT_EQ(Imported().size(), 1u) << "nothing more placed";
}

}  // namespace
