// The fixture of the plot dialog's preview tests: the plug-in on a fresh
// stand-in host with a Tarn plotter, a 200 pt sheet and the view at 100 % at
// the sheet's corner; the plot dialog run on a drawing with a body while it
// is open; the preview painted; points of the document and the sheet in the
// preview's pixels; the collected layers and their items; the alerts.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "plotdialog/plot_dialog.h"
#include "shell/dialog_ids/plot.h"
#include "shell/model_capabilities.h"
#include "shell/plot_model.h"
#include "support/dialog_fixture.h"
#include "support/document_fixture.h"
#include "ui/plot_items.h"

namespace plexant::testing {

// Layer "A": a filled red rectangle; layer "B": a blue circle's outline across it.
inline constexpr const char* kTwoLayers = R"(<g inkscape:groupmode="layer" inkscape:label="B">
      <circle cx="110" cy="45" r="30" fill="none" stroke="#0000ff" stroke-width="2"/>
    </g>
    <g inkscape:groupmode="layer" inkscape:label="A">
      <rect x="20" y="20" width="100" height="50" fill="#ff0000"/>
    </g>)";

// Two squares 60 pt apart and a compound path of two rings.
inline constexpr const char* kPieces = R"(<g inkscape:groupmode="layer" inkscape:label="Cut">
      <rect x="10" y="10" width="30" height="30" fill="#ff0000" stroke="#000000"/>
      <rect x="100" y="10" width="30" height="60" fill="#00ff00" stroke="#000000"/>
      <path d="M 200 10 L 240 10 L 240 50 L 200 50 Z M 210 20 L 230 20 L 230 40 L 210 40 Z"
            fill="#0000ff" fill-rule="evenodd"/>
    </g>)";

class PreviewFixture : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        SetModel(ModelKey::Tarn);
        SettingsBlock& s = *gSettings;
        std::snprintf(s.command, sizeof s.command, "<Korvel-2>");
        s.sheetRead = 0;
        s.favoriteAutoApply = 0;
        s.openPath = s.lineWidth = s.otherCheck = 0;
        s.initSheetWidth = s.initSheetHeight = 200;
        s.initDispType[0] = '\0';  // the view at open: 100 % at the sheet's corner
        s.dialogBounds = {100, 100, 100 + kPlotDialogWidth, 100 + kPlotDialogHeight};  // a 284 x 400 pane
        std::snprintf(s.unit, sizeof s.unit, "<kUnitPt>");
        s.separation = 1;  // by layer
        standin::ClearAlerts();
    }
    void TearDown() override {
        standin::SetModalHook(nullptr);
        DocumentTest::TearDown();
    }

    static void SetModel(ModelKey model) {
        std::snprintf(gSettings->plotter, sizeof gSettings->plotter, "%s", ModelKeyText(model));
    }

    // Runs the plot dialog on the drawing; body runs while it is open, then Close.
    void InDialog(const char* drawing, const std::function<void()>& body) {
        Load(drawing);
        standin::SetModalHook([&body](const standin::ModalCall& call) {
            if (call.name != kPlotDialogName) return 1;
            body();
            return kCloseItem;
        });
        standin::BeginTransaction();
        OpenPlotDialog(kPlotWholeDocument);
        standin::SetModalHook(nullptr);
    }

    static standin::Picture Paint() { return standin::RenderItem(PlotItem(kPreviewItem)); }

    // A dialog action on the open plot dialog, as a script line writes it.
    static void Act(const std::string& line) { RunDialogLine(gSettings->plotDialog, kPlotDialogName, line); }

    static hostsdk::DialogPoint ToPreview(hostsdk::RealPoint document) {
        hostsdk::RealPoint p{};
        sAIRealMath->TransformPoint(&gSettings->artPreviewMatrix, &document, &p);
        return hostsdk::DialogPoint{static_cast<int32_t>(std::floor(p.h)), static_cast<int32_t>(std::floor(p.v))};
    }
    static hostsdk::DialogPoint SheetToPreview(hostsdk::RealPoint sheet) {
        hostsdk::RealPoint p{};
        sAIRealMath->TransformPoint(&gSettings->sheetPreviewMatrix, &sheet, &p);
        return hostsdk::DialogPoint{static_cast<int32_t>(std::lround(p.h)), static_cast<int32_t>(std::lround(p.v))};
    }

    static LayerEntry* Layers() { return static_cast<LayerEntry*>(gSettings->collected.layers); }
    static PlotArtItem* ItemsOf(int32_t layer) { return static_cast<PlotArtItem*>(Layers()[layer].items); }
    static int32_t LayerIndex(const char* title) {
        for (int32_t i = 0; i < gSettings->collected.layerCount; ++i)
            if (std::strcmp(Layers()[i].title, title) == 0) return i;
        return -1;
    }
    static hostsdk::RealRect Bounds(hostsdk::ArtHandle art) {
        hostsdk::RealRect b{};
        EXPECT_EQ(sAIArt->GetArtBounds(art, &b), 0);
        return b;
    }
    static hostsdk::RealPoint Centre(const hostsdk::RealRect& b) {
        return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    }
    // The item of the layer entries whose art has that left edge (document points).
    static PlotArtItem* ItemAtLeft(float left) {
        for (int32_t i = 0; i < gSettings->collected.layerCount; ++i)
            for (int32_t k = 0; k < Layers()[i].itemCount; ++k)
                if (std::fabs(Bounds(ItemsOf(i)[k].art).left - left) < 1.5f) return &ItemsOf(i)[k];
        return nullptr;
    }
    static const standin::DialogRun* LastRun() {
        const auto& runs = standin::DialogRuns();
        for (auto it = runs.rbegin(); it != runs.rend(); ++it)
            if (it->name == kPlotDialogName) return &*it;
        return nullptr;
    }
    static bool ErrorAlertWith(const std::string& text) {
        for (const auto& alert : standin::Alerts())
            if (alert.kind == "error" && alert.text.find(text) != std::string::npos) return true;
        return false;
    }
    static int ErrorAlerts() {
        int n = 0;
        for (const auto& alert : standin::Alerts()) n += alert.kind == "error";
        return n;
    }
};

}  // namespace plexant::testing
