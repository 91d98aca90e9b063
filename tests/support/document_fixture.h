// A started plug-in on a fresh stand-in host with its suites held, and a
// current document read from SVG text, for the tests that work on art.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/artwork_analysis.h"
#include "host/dialogs/room.h"
#include "host/document/document.h"
#include "host/document/room.h"
#include "host/files/room.h"
#include "host/runtime/room.h"
#include "shell/localize.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "support/dialog_actions.h"
#include "support/plugin_fixture.h"
#include "support/temp_folder.h"

namespace plexant::testing {

// The namespaces the fixtures' SVG uses, around the given content.
inline std::string SvgDocument(const std::string& content) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape")"
           R"( xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd" xmlns:plexant="urn:plexant:document")"
           R"( width="400pt" height="400pt" viewBox="0 0 400 400">)" +
           content + "</svg>";
}

class DocumentTest : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        ::setenv("PLEXANT_USER_DATA_DIR", userData_.path().c_str(), 1);
        StartHoldingSuites();
        ClearCautions();
    }

    void TearDown() override {
        if (gSettings != nullptr && held_ != nullptr) FreeCollectedArtwork();
        PluginTest::TearDown();
        ::unsetenv("PLEXANT_USER_DATA_DIR");
    }

    // Replaces the current document by the SVG content.
    void Load(const std::string& content) {
        std::string error;
        ASSERT_TRUE(standin::ReadSvg(SvgDocument(content), &standin::CurrentDocument(), &error)) << error;
    }

    // Loads the drawing, selects everything and opens a transaction, as the
    // host does before it sends a menu command; ExpectUnchanged compares the
    // document with it.
    void Prepare(const std::string& content) {
        Load(content);
        SelectAllInTransaction();
    }
    void SelectAllInTransaction() {
        standin::SelectAll();
        standin::BeginTransaction();
        before_ = standin::CurrentDocument().Snapshot();
    }
    void ExpectUnchanged() const {
        std::string difference;
        EXPECT_TRUE(standin::SameDocument(before_, standin::CurrentDocument(), &difference)) << difference;
    }
    // Queues a dialog action written as a plexhost script's dialog line.
    static void Queue(const std::string& line) { QueueDialogLine(line); }

    static int LayerCount() {
        int32_t count = 0;
        EXPECT_EQ(sAILayer->CountLayers(&count), 0);
        return count;
    }
    static hostsdk::LayerHandle Layer(int index) {
        hostsdk::LayerHandle layer = nullptr;
        EXPECT_EQ(sAILayer->GetNthLayer(index, &layer), 0);
        return layer;
    }
    static std::string Title(hostsdk::LayerHandle layer) {
        char title[256] = "";
        EXPECT_EQ(sAILayer->GetLayerTitle(layer, title, sizeof title), 0);
        return title;
    }
    static hostsdk::ArtHandle Root(hostsdk::LayerHandle layer) {
        hostsdk::ArtHandle root = nullptr;
        EXPECT_EQ(sAILayer->GetFirstArtOfLayer(layer, &root), 0);
        return root;
    }
    static std::vector<hostsdk::ArtHandle> Children(hostsdk::ArtHandle art) {
        std::vector<hostsdk::ArtHandle> children;
        hostsdk::ArtHandle child = nullptr;
        EXPECT_EQ(sAIArt->GetArtFirstChild(art, &child), 0);
        while (child != nullptr) {
            children.push_back(child);
            EXPECT_EQ(sAIArt->GetArtSibling(child, &child), 0);
        }
        return children;
    }
    static int16_t Type(hostsdk::ArtHandle art) {
        int16_t type = 0;
        EXPECT_EQ(sAIArt->GetArtType(art, &type), 0);
        return type;
    }
    static bool Attr(hostsdk::ArtHandle art, int32_t which) {
        int32_t attr = 0;
        EXPECT_EQ(sAIArt->GetArtUserAttr(art, which, &attr), 0);
        return (attr & which) != 0;
    }
    static hostsdk::PathStyle Style(hostsdk::ArtHandle art) {
        hostsdk::PathStyle style{};
        EXPECT_EQ(sAIPathStyle->GetPathStyle(art, &style), 0);
        return style;
    }
    static std::vector<hostsdk::PathSegment> Segments(hostsdk::ArtHandle path) {
        int16_t count = 0;
        EXPECT_EQ(sAIPath->GetPathSegmentCount(path, &count), 0);
        std::vector<hostsdk::PathSegment> segments(static_cast<size_t>(count));
        if (count > 0) { EXPECT_EQ(sAIPath->GetPathSegments(path, 0, count, segments.data()), 0); }
        return segments;
    }
    static bool Closed(hostsdk::ArtHandle path) {
        bool closed = false;
        EXPECT_EQ(sAIPath->GetPathClosed(path, &closed), 0);
        return closed;
    }
    static float Left(hostsdk::ArtHandle art) {
        hostsdk::RealRect bounds{};
        EXPECT_EQ(sAIArt->GetArtBounds(art, &bounds), 0);
        return bounds.left;
    }
    // Art ordered by the left edge of its bounds, whatever its paint order.
    static std::vector<hostsdk::ArtHandle> ByLeft(std::vector<hostsdk::ArtHandle> art) {
        std::sort(art.begin(), art.end(), [](hostsdk::ArtHandle a, hostsdk::ArtHandle b) { return Left(a) < Left(b); });
        return art;
    }
    // The area a path or compound path fills (its members' signed areas added up).
    static double AreaOf(hostsdk::ArtHandle art) {
        float area = 0;
        if (Type(art) == hostsdk::kPathArt) {
            EXPECT_EQ(sAIPath->GetPathArea(art, &area), 0);
            return std::abs(area);
        }
        double sum = 0;
        for (hostsdk::ArtHandle member : Children(art)) {
            EXPECT_EQ(sAIPath->GetPathArea(member, &area), 0);
            sum += area;
        }
        return std::abs(sum);
    }
    // Every path and compound path below the art (a compound path for its
    // members), top first.
    static std::vector<hostsdk::ArtHandle> ShapesBelow(hostsdk::ArtHandle root) {
        std::vector<hostsdk::ArtHandle> shapes;
        for (hostsdk::ArtHandle art : Children(root)) {
            const int16_t type = Type(art);
            if (type == hostsdk::kPathArt || type == hostsdk::kCompoundPathArt) {
                shapes.push_back(art);
            } else {
                for (hostsdk::ArtHandle inner : ShapesBelow(art)) shapes.push_back(inner);
            }
        }
        return shapes;
    }
    static double TotalArea(const std::vector<hostsdk::ArtHandle>& shapes) {
        double sum = 0;
        for (hostsdk::ArtHandle art : shapes) sum += AreaOf(art);
        return sum;
    }
    // A notice with the message key's text was shown: a caution dialog on the
    // builds with dialogs, an alert on the others.
    static bool NoticeShown(const char* key) {
        const std::string text = Localize(key);
        for (const standin::Alert& alert : standin::Alerts())
            if (alert.text == text) return true;
        for (const standin::DialogRun& run : standin::DialogRuns())
            for (const standin::DialogItemState& item : run.items)
                if (item.text == text) return true;
        return false;
    }
    // Cautions asked, whether the build shows them as alerts or as caution
    // dialogs of the host's dialog manager.
    static int CautionDialogs() {
        int count = 0;
        for (const standin::DialogRun& run : standin::DialogRuns())
            count += run.name.rfind("Plexant Caution", 0) == 0 ? 1 : 0;
        return count;
    }
    int Questions() const {
        int count = CautionDialogs() - cautionDialogsBefore_;
        for (const standin::Alert& alert : standin::Alerts()) count += alert.kind == "question" ? 1 : 0;
        return count;
    }
    // Forgets the alerts and cautions so far.
    void ClearCautions() {
        standin::ClearAlerts();
        cautionDialogsBefore_ = CautionDialogs();
    }
    // The next caution (by default one with a show-again box) is answered OK or Cancel.
    static void AnswerNextCaution(bool ok, const char* dialog = "Plexant Caution2 Dialog") {
        standin::SetQuestionAnswer(ok);
        standin::DialogAction click;
        click.verb = "click";
        click.item = ok ? 1 : 2;
        standin::QueueDialogAction(dialog, click);
    }
    static bool StoredBool(const char* key, bool* value) {
        const standin::PreferenceValue* stored = standin::FindPreference("Plexant51", key);
        if (stored == nullptr || stored->type != standin::PreferenceType::Bool) return false;
        *value = stored->boolValue;
        return true;
    }

    static CollectedArtwork& Model() { return gSettings->collected; }
    // The artwork analysis as a plain collection runs it: no warnings about
    // open paths, stroke widths or other art, every layer, the whole document.
    static void AnalyseWithoutChecks() {
        gSettings->openPath = 0;
        gSettings->lineWidth = 0;
        gSettings->otherCheck = 0;
        gSettings->dispLayerOnly = 0;
        Model().plotSelectionOnly = 0;
    }
    static LayerEntry& LayerAt(int i) { return static_cast<LayerEntry*>(Model().layers)[i]; }
    static ColorEntry& ColorAt(int i) { return static_cast<ColorEntry*>(Model().colors)[i]; }
    static PlotArtItem& Item(const LayerEntry& entry, int i) { return static_cast<PlotArtItem*>(entry.items)[i]; }
    static PlotArtItem& Item(const ColorEntry& entry, int i) { return static_cast<PlotArtItem*>(entry.items)[i]; }

    // Fails each host function at its first call, then at its second, and so
    // on until a run no longer reaches it. A run that reached the failure must
    // end with the failure's code, never with success; `check` runs after
    // every run, and no art set may be left.
    template <class Prepare, class Run, class Check>
    static void SweepHostFailures(std::initializer_list<const char*> functions, Prepare prepare, Run run, Check check) {
        constexpr hostsdk::HostError kInjected = hostsdk::FourCC("TEST");
        for (const char* function : functions) {
            for (int n = 1;; ++n) {
                SCOPED_TRACE(std::string(function) + " call " + std::to_string(n));
                prepare();
                const int before = standin::CallCount(function);
                standin::FailCall(function, kInjected, n);
                const int32_t code = run();
                const bool reached = standin::CallCount(function) - before >= n;
                standin::FailCall(function, 0, 1);
                EXPECT_EQ(standin::LiveArtSetCount(), 0);
                if (!reached) {
                    EXPECT_EQ(code, 0);
                    break;
                }
                ASSERT_EQ(code, kInjected);
                check();
            }
        }
    }

    standin::Document before_;  // as Prepare left it
    TempFolder userData_{"plexant-doc-test"};
    int cautionDialogsBefore_ = 0;
};

}  // namespace plexant::testing
