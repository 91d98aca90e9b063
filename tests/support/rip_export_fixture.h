// Stand-in documents for the print-and-cut export, a table as the output
// command builds it over their layers, a hot folder, and the RIP stand-in's
// checks of what lands there.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "rip/job_checks.h"
#include "ripexport/rip_export.h"
#include "ripexport/rip_layer_table.h"
#include "shell/length_prefixed.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "support/document_fixture.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace plexant::testing {

inline constexpr const char* kContourStroke =
    R"(fill="none" stroke="#f0f" plexant:stroke-kind="spot" plexant:stroke-name="CutContour" plexant:stroke-values="0 1 0 0")";

// Two layers of art: "Sticker" (a filled square and, with marks, four
// tagged corner marks) and "Frame" (a stroked rectangle).
inline std::string Drawing(bool marks, const std::string& extra = "") {
    std::string sticker = R"(<g inkscape:groupmode="layer" inkscape:label="Sticker">)"
                          R"(<rect x="50" y="50" width="100" height="100" fill="#f00"/>)";
    if (marks) {
        // L-shaped marks with their corner anchor in the middle, arms of 20 pt.
        const char* corners[] = {"M20 40 L20 20 L40 20", "M180 20 L200 20 L200 40", "M20 160 L20 180 L40 180",
                                 "M180 180 L200 180 L200 160"};
        for (const char* d : corners) {
            sticker +=
                std::string("<path d=\"") + d +
                R"(" fill="none" stroke="#000" stroke-width="1"><plexant:tag name="OrventoPlexantTomboTag" value=""/></path>)";
        }
    }
    sticker += extra + "</g>";
    // SVG paints the bottom layer first: "Sticker" is the top layer.
    return R"(<g inkscape:groupmode="layer" inkscape:label="Frame">)"
           R"(<rect x="60" y="60" width="80" height="20" fill="none" stroke="#00f"/></g>)" +
           sticker;
}

class RipExportTest : public DocumentTest {
protected:
    using ArtHandle = hostsdk::ArtHandle;
    using LayerHandle = hostsdk::LayerHandle;

protected:
    void SetUp() override {
        DocumentTest::SetUp();
        std::filesystem::create_directory(hot_);
        std::snprintf(gSettings->dylOutputPath, sizeof gSettings->dylOutputPath, "%s", hot_.c_str());
        gRipLayerTable = RipLayerTable{};
        gRipMarkInfo = RipMarkInfo{};
    }
    void TearDown() override {
        gRipLayerTable = RipLayerTable{};
        DocumentTest::TearDown();
    }

    // The document, a transaction open, and a table as the output command
    // builds it: one record per layer, each with a cut copy when cut.
    void Build(const std::string& drawing, std::initializer_list<std::pair<int, int>> flags) {
        Load(drawing);
        SelectAllInTransaction();
        std::string error;
        ASSERT_TRUE(standin::SaveDocument(scratch_.File("poster.svg"), &error)) << error;
        before_ = standin::CurrentDocument().Snapshot();
        int index = 0;
        const int layers = LayerCount();
        for (const auto& [print, cut] : flags) {
            ASSERT_LT(index, layers);
            RipLayerRecord& record = gRipLayerTable.records.emplace_back();
            record.layer = Layer(index++);
            char title[kRipTitleSize];
            std::snprintf(title, sizeof title, "%s", Title(record.layer).c_str());
            CToLengthPrefixedString(title);
            std::memcpy(record.title, title, sizeof title);
            record.printFlag = print;
            record.cutFlag = cut;
            ASSERT_EQ(sAIArt->GetArtBounds(Root(record.layer), &record.printBounds), 0);
            if (cut) MakeCutCopy(&record);
        }
    }

    // The document, a transaction open, and the table the output command builds from it.
    void BuildFromDocument(const std::string& drawing) {
        Load(drawing);
        SelectAllInTransaction();
        std::string error;
        ASSERT_TRUE(standin::SaveDocument(scratch_.File("poster.svg"), &error)) << error;
        before_ = standin::CurrentDocument().Snapshot();
        ASSERT_EQ(BuildRipLayerTable(nullptr), 0);
    }

    // A copy of the layer's art on a new bottom layer, strokes off.
    static void MakeCutCopy(RipLayerRecord* record) {
        LayerHandle copy = nullptr;
        ASSERT_EQ(sAILayer->InsertLayer(nullptr, hostsdk::kPlaceBelowAll, &copy), 0);
        for (ArtHandle art : Children(Root(record->layer))) {
            ArtHandle duplicate = nullptr;
            ASSERT_EQ(sAIArt->DuplicateArt(art, hostsdk::kPlaceInsideOnBottom, Root(copy), &duplicate), 0);
            hostsdk::PathStyle style = Style(duplicate);
            style.strokePaint = false;
            ASSERT_EQ(sAIPathStyle->SetPathStyle(duplicate, &style), 0);
        }
        record->cutLayer = copy;
        ASSERT_EQ(sAIArt->GetArtBounds(Root(copy), &record->cutBounds), 0);
    }

    ripsim::Report Rip() const {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& entry : std::filesystem::directory_iterator(hot_))
            files.emplace_back(entry.path().filename().string(), ReadFile(entry.path().string()));
        std::sort(files.begin(), files.end());
        return ripsim::CheckHotFolder(files, {}, false, "poster.svg");
    }
    static std::string Problems(const ripsim::Report& report) {
        std::string text;
        for (const std::string& p : report.problems) text += p + "\n";
        for (const ripsim::JobFile& job : report.jobs)
            for (const std::string& p : job.problems) text += job.name + ": " + p + "\n";
        return text;
    }
    // The document after the command's own final undo.
    void ExpectDocumentBack() {
        ASSERT_EQ(sAIUndo->UndoChanges(), 0);
        ExpectUnchanged();
    }
    static hostsdk::FileFormatHandle Format() {
        hostsdk::FileFormatHandle format = nullptr;
        EXPECT_EQ(sAIDocument->GetDocumentFileFormat(&format), 0);
        return format;
    }

    const std::string hot_ = userData_.path() + "/hot";
    TempFolder scratch_{"plexant-rip"};
};

}  // namespace plexant::testing
