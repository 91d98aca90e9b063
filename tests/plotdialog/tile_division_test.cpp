// The tile division on a small drawing, with the stand-in host's knife: the
// tiles' pieces against the art inside each outline (areas computed here),
// the records' order, empty cells, data errors, the knife missing or
// destructive, and a sweep of failures over the division's host calls, each
// leaving the user's layers as they were and no working layer behind.
#include "plotdialog/tile_division.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/artwork_analysis.h"
#include "engine/tile_entries.h"
#include "host/dialogs/room.h"
#include "host/files/room.h"
#include "host/plugins/room.h"
#include "host/runtime/room.h"
#include "plotdialog/plot_dialog.h"
#include "plotdialog/tile_geometry.h"
#include "plotdialog/tiling_page.h"
#include "shell/errors.h"
#include "shell/model_capabilities.h"
#include "shell/plot_model.h"
#include "shell/settings_block.h"
#include "support/dialog_fixture.h"
#include "support/document_fixture.h"
#include "ui/plot_items.h"

namespace plexant::testing {
namespace {

using hostsdk::ArtHandle;
using hostsdk::LayerHandle;
using hostsdk::RealRect;

// A filled 300 x 200 rectangle (document x 50..350, y 100..300) and a ring
// (compound path) whose band the division line at sheet x 100 (document
// x 150) crosses left of its hole.
constexpr const char* kArt = R"(<g inkscape:groupmode="layer" inkscape:label="Art">
      <rect x="50" y="100" width="300" height="200" fill="#ff0000"/>
      <path d="M 140 160 L 200 160 L 200 200 L 140 200 Z M 165 170 L 190 170 L 190 190 L 165 190 Z"
            fill="#0000ff" fill-rule="evenodd"/>
    </g>
    <g inkscape:groupmode="layer" inkscape:label="Locked" sodipodi:insensitive="true">
      <rect x="0" y="0" width="10" height="10" fill="#00ff00"/>
    </g>)";

// The art's document region: the rectangle, and the ring (outer minus inner).
struct Box {
    double left, bottom, right, top;
    bool Holds(double x, double y) const { return x > left && x < right && y > bottom && y < top; }
};

class TileDivisionTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        SettingsBlock& s = *gSettings;
        s.openPath = s.lineWidth = s.otherCheck = 0;
        s.dispLayerOnly = 0;
        Model().plotSelectionOnly = 0;
        s.separation = 1;
        s.originOnLeft = 1;
        s.scaleX = s.scaleY = 100;
        s.rotation = 0;
        s.mirror = 0;
        s.frame = 0;
        s.copiesX = s.copiesY = 1;
        s.previewPaneWidth = 284;
        s.previewPaneHeight = 400;
        s.previewZoom = 1;
        s.previewScrollX = s.previewScrollY = 0;
        s.originX = s.originY = 0;
        s.totalWidth = 300;
        s.totalHeight = 200;
        s.tileWidth = s.tileHeight = 100;
        s.tilOverlap = 10;
        s.tilBuildOrder = 0;
        SetEqualDivision();
    }

    void Analyze(const char* drawing) {
        Load(drawing);
        ASSERT_EQ(AnalyzeArtwork(), 0);
        // The analysis unlocked every layer; the "Locked" one is the user's
        // locked layer again and is left out of the plot.
        auto* layers = static_cast<LayerEntry*>(Model().layers);
        for (int i = 0; i < Model().layerCount; ++i)
            if (std::string(layers[i].title) == "Locked") layers[i].included = 0;
        auto* colours = static_cast<ColorEntry*>(Model().colors);  // its green rectangle
        for (int i = 0; i < Model().colorCount; ++i)
            if (colours[i].fillColor.rgb.green > 0.9f && colours[i].fillColor.rgb.red < 0.1f) colours[i].included = 0;
        LayerHandle locked = nullptr;
        ASSERT_EQ(sAILayer->GetLayerByTitle(&locked, "Locked"), 0);
        if (locked != nullptr) {
            ASSERT_EQ(sAILayer->SetLayerEditable(locked, false), 0);
        }
        layersBefore_ = LayerCount();
        blocksBefore_ = standin::LiveHostBlockCount();
        lockStates_ = LockStates();
    }

    static TileEntry* Tiles() { return static_cast<TileEntry*>(Model().tiles); }

    // Whether each top-level layer is editable, by title.
    static std::vector<std::pair<std::string, bool>> LockStates() {
        std::vector<std::pair<std::string, bool>> states;
        for (int i = 0; i < LayerCount(); ++i) {
            bool editable = false;
            EXPECT_EQ(sAILayer->GetLayerEditable(Layer(i), &editable), 0);
            states.emplace_back(Title(Layer(i)), editable);
        }
        return states;
    }
    static int TaggedLayers() {
        int n = 0;
        for (int i = 0; i < LayerCount(); ++i) {
            char value[8];
            n += sAITag->GetTag(Root(Layer(i)), kTileTag, value, sizeof value) == 0 ? 1 : 0;
        }
        return n;
    }

    // What every failed division must leave.
    void ExpectCleanedUp(const std::string& what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(TaggedLayers(), 0);
        EXPECT_EQ(LockStates(), lockStates_);
        EXPECT_EQ(LayerCount(), layersBefore_);
        EXPECT_EQ(Model().tileCount, 0);
        EXPECT_EQ(Model().tileCopyLayer, nullptr);
        EXPECT_EQ(standin::LiveHostBlockCount(), blocksBefore_);
    }

    // The tile's outline polygon in document coordinates: the sheet's x runs
    // from the plotter's origin, so the art's left edge (document x 50) lies
    // at sheet x 0 with the origin on the left, its right edge (350) with the
    // origin on the right; its bottom (100) at sheet y 0.
    static std::vector<std::pair<double, double>> OutlineInDocument(int32_t column, int32_t row) {
        TileShape shape{};
        TileOutline(column, row, &shape);
        std::vector<std::pair<double, double>> points;
        for (const auto& p : shape.polygon.points)
            points.emplace_back(gSettings->originOnLeft == 1 ? p[0] + 50 : 350 - p[0], p[1] + 100);
        return points;
    }
    static bool InPolygon(const std::vector<std::pair<double, double>>& poly, double x, double y) {
        bool in = false;
        for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
            const auto [xi, yi] = poly[i];
            const auto [xj, yj] = poly[j];
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    }
    // The art's area inside a rectilinear outline, exact: every cell between
    // the shapes' breakpoints lies wholly in or out of each of them.
    static double ArtAreaInside(const std::vector<std::pair<double, double>>& poly) {
        const Box rect{50, 100, 350, 300}, outer{140, 200, 200, 240}, inner{165, 210, 190, 230};
        std::set<double> xs{50, 350, 140, 200, 165, 190}, ys{100, 300, 200, 240, 210, 230};
        for (const auto& [x, y] : poly) xs.insert(x), ys.insert(y);
        const std::vector<double> vx(xs.begin(), xs.end()), vy(ys.begin(), ys.end());
        double area = 0;
        for (size_t i = 0; i + 1 < vx.size(); ++i) {
            for (size_t j = 0; j + 1 < vy.size(); ++j) {
                const double cx = (vx[i] + vx[i + 1]) / 2, cy = (vy[j] + vy[j + 1]) / 2;
                if (!InPolygon(poly, cx, cy)) continue;
                const double cell = (vx[i + 1] - vx[i]) * (vy[j + 1] - vy[j]);
                if (rect.Holds(cx, cy)) area += cell;
                if (outer.Holds(cx, cy) && !inner.Holds(cx, cy)) area += cell;
            }
        }
        return area;
    }

    int layersBefore_ = 0;
    int blocksBefore_ = 0;
    std::vector<std::pair<std::string, bool>> lockStates_;
};

TEST_F(TileDivisionTest, EveryCellWithArtBecomesATileHoldingTheArtInsideItsOutline) {
    Analyze(kArt);
    const struct {
        int32_t originOnLeft, separation;
    } runs[] = {{1, 1}, {0, 1}, {1, 0}};
    for (const auto& run : runs) {
        const int32_t originOnLeft = run.originOnLeft;
        SCOPED_TRACE(std::string(originOnLeft ? "origin on the left" : "origin on the right") +
                     (run.separation == 1 ? ", by layer" : ", by colour"));
        gSettings->originOnLeft = originOnLeft;
        gSettings->separation = run.separation;
        ASSERT_EQ(DivideIntoTiles(run.separation), 0);
        // 3 x 2 cells, all with art; sorted by falling number.
        ASSERT_EQ(Model().tileCount, 6);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(Tiles()[i].number, 6 - i);
        EXPECT_STREQ(Tiles()[5].title, "Tile 1");
        EXPECT_EQ(TaggedLayers(), 0);
        EXPECT_EQ(LockStates().size(), lockStates_.size() + 1);  // the tile-copy layer
        EXPECT_EQ(LayerCount(), layersBefore_ + 1);
        ASSERT_NE(Model().tileCopyLayer, nullptr);

        int rings = 0;
        for (int32_t k = -1; k <= 1; ++k) {
            for (int32_t j = -1; j <= 0; ++j) {
                const int32_t number = TileNumber(k, j);
                const TileEntry* tile =
                    std::find_if(Tiles(), Tiles() + 6, [&](const TileEntry& t) { return t.number == number; });
                ASSERT_NE(tile, Tiles() + 6) << number;
                SCOPED_TRACE("tile " + std::to_string(number));
                const auto outline = OutlineInDocument(k, j);
                double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
                for (const auto& [x, y] : outline) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
                EXPECT_NEAR(tile->bounds.left, minX, 1e-3);
                EXPECT_NEAR(tile->bounds.right, maxX, 1e-3);
                EXPECT_NEAR(tile->bounds.bottom, minY, 1e-3);
                EXPECT_NEAR(tile->bounds.top, maxY, 1e-3);
                const std::vector<ArtHandle> pieces = ShapesBelow(tile->group);
                EXPECT_NEAR(TotalArea(pieces), ArtAreaInside(outline), 0.5);
                for (ArtHandle piece : pieces) {
                    RealRect b{};
                    ASSERT_EQ(sAIArt->GetArtBounds(piece, &b), 0);
                    EXPECT_GE(b.left, minX - 0.1);
                    EXPECT_LE(b.right, maxX + 0.1);
                    EXPECT_GE(b.bottom, minY - 0.1);
                    EXPECT_LE(b.top, maxY + 0.1);
                    // The ring's pieces keep their hole: a compound path of two members.
                    if (Type(piece) == hostsdk::kCompoundPathArt) rings += Children(piece).size() >= 2 ? 1 : 0;
                }
                EXPECT_GE(tile->itemCount, 1);
            }
        }
        EXPECT_GE(rings, 1);
        ASSERT_EQ(FreeTileEntries(), 0);
    }
}

TEST_F(TileDivisionTest, EmptyCellsGiveNoTileTheOutlineIsNoPieceAndNoArtGivesNoData) {
    // Art only in the left column: the other columns give no tile, and their numbers no record.
    Analyze(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
      <rect x="50" y="100" width="60" height="200" fill="#ff0000"/>
    </g>)");
    gSettings->totalWidth = 300;  // the layout still spans three columns
    SetEqualDivision();
    ASSERT_EQ(DivideIntoTiles(1), 0);
    EXPECT_EQ(Model().tileCount, 2);
    for (int i = 0; i < Model().tileCount; ++i) {
        const int32_t n = Tiles()[i].number;
        EXPECT_TRUE(n == TileNumber(-1, -1) || n == TileNumber(-1, 0)) << n;
    }
    ASSERT_EQ(FreeTileEntries(), 0);

    // Art wholly inside one cell: the knife divides nothing and leaves the
    // outline selected beside it; the outline is no piece of the tile.
    FreeCollectedArtwork();
    Analyze(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
      <rect x="70" y="220" width="40" height="40" fill="#ff0000"/>
    </g>)");
    gSettings->totalWidth = gSettings->totalHeight = 40;
    SetEqualDivision();
    ASSERT_EQ(DivideIntoTiles(1), 0);
    ASSERT_EQ(Model().tileCount, 1);
    const std::vector<ArtHandle> pieces = ShapesBelow(Tiles()[0].group);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_NEAR(AreaOf(pieces[0]), 1600, 0.5);
    EXPECT_EQ(Tiles()[0].itemCount, 1);
    ASSERT_EQ(FreeTileEntries(), 0);
    FreeCollectedArtwork();

    // Nothing included: no data, the document as it was.
    Analyze(kArt);
    for (int i = 0; i < Model().layerCount; ++i) static_cast<LayerEntry*>(Model().layers)[i].included = 0;
    EXPECT_EQ(DivideIntoTiles(1), TilingDataNotFound);
    ExpectCleanedUp("nothing included");
}

// A rectangle (its left edge at sheet x 0) whose right edge lies 0.0003 pt
// beyond the first column's outline (sheet x 110): the knife's cut along
// that edge leaves a sliver without area outside it. No tile takes a piece
// without area, whether the knife drops the sliver or (as a host's knife
// may) leaves it.
TEST_F(TileDivisionTest, NoTileTakesAPieceWithoutArea) {
    for (const bool knifeKeepsSlivers : {false, true}) {
        SCOPED_TRACE(knifeKeepsSlivers ? "the knife leaves the sliver" : "the knife drops it");
        Analyze(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
          <rect x="120" y="220" width="110.0003" height="40" fill="#ff0000"/>
        </g>)");
        standin::KnifeKeepsSlivers(knifeKeepsSlivers);
        ASSERT_EQ(DivideIntoTiles(1), 0);
        ASSERT_EQ(Model().tileCount, 2);
        double total = 0;
        for (int i = 0; i < Model().tileCount; ++i) {
            const std::vector<ArtHandle> pieces = ShapesBelow(Tiles()[i].group);
            EXPECT_EQ(pieces.size(), 1u) << "tile " << Tiles()[i].number;
            for (ArtHandle piece : pieces) {
                RealRect b{};
                ASSERT_EQ(sAIArt->GetArtBounds(piece, &b), 0);
                EXPECT_GT(AreaOf(piece), 1) << "tile " << Tiles()[i].number << ": a piece " << b.right - b.left
                                            << " x " << b.top - b.bottom << " pt";
            }
            total += TotalArea(pieces);
        }
        // The first column's tile holds the rectangle up to its outline (or whole), the second from sheet x 100 on.
        EXPECT_NEAR(total, 110 * 40 + 10 * 40, 0.1);
        ASSERT_EQ(FreeTileEntries(), 0);
        FreeCollectedArtwork();
    }
}

TEST_F(TileDivisionTest, AnIncludedOpenPathOrATooWideOverlapIsRefusedBeforeAnythingIsMade) {
    const char* withOpen = R"(<g inkscape:groupmode="layer" inkscape:label="Art">
      <rect x="50" y="100" width="300" height="200" fill="#ff0000"/>
    </g>
    <g inkscape:groupmode="layer" inkscape:label="Open">
      <path d="M 60 110 L 90 140" fill="none" stroke="#000000"/>
    </g>)";
    Analyze(withOpen);
    const int insertsBefore = standin::CallCount("AI Layer Suite.InsertLayer");
    EXPECT_EQ(DivideIntoTiles(1), TillingError);
    EXPECT_EQ(standin::CallCount("AI Layer Suite.InsertLayer"), insertsBefore);
    ExpectCleanedUp("open path");

    // The open path's layer left out: it is not looked at.
    auto* layers = static_cast<LayerEntry*>(Model().layers);
    for (int i = 0; i < Model().layerCount; ++i) layers[i].included = std::string(layers[i].title) != "Open";
    EXPECT_EQ(DivideIntoTiles(1), 0);
    ASSERT_EQ(FreeTileEntries(), 0);

    // 4 x 4 cells of 1 cm with a 30 mm overlap: the middle cells' notches would cross.
    FreeCollectedArtwork();
    Analyze(kArt);
    const float cm = 28.346457f;
    gSettings->tileWidth = gSettings->tileHeight = cm;
    gSettings->totalWidth = gSettings->totalHeight = 4 * cm - 1;
    gSettings->tilOverlap = 3 * cm;
    SetEqualDivision();
    EXPECT_EQ(DivideIntoTiles(1), TillingError);
    ExpectCleanedUp("overlap");
}

TEST_F(TileDivisionTest, AMissingKnifeOrAFailingOneLeavesTheDocumentAsItWas) {
    Analyze(kArt);
    standin::RemoveKnife();
    EXPECT_EQ(DivideIntoTiles(1), FileNotFound);
    ExpectCleanedUp("no knife");
}

// A knife that deletes the layer-copy working layer: the division stops,
// and the user's layers still come back unlocked and untagged, with no
// working layer left in the document.
TEST_F(TileDivisionTest, AForcedExitUnlocksTheUserLayersAndDropsTheWorkingLayers) {
    Analyze(kArt);
    ASSERT_EQ(sAILayer->SetLayerTitle(Model().layerCopyLayer, "layer copies"), 0);
    standin::KnifeDeletesLayer("layer copies");
    EXPECT_EQ(DivideIntoTiles(1), TillingForceExit);
    EXPECT_EQ(TaggedLayers(), 0);
    EXPECT_EQ(LayerCount(), 2);  // the user's two
    const auto states = LockStates();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0], lockStates_[0]);
    EXPECT_EQ(states[1], lockStates_[1]);
    EXPECT_EQ(Model().layerCopyLayer, nullptr);
    EXPECT_EQ(Model().colorCopyLayer, nullptr);
    EXPECT_EQ(Model().tileCopyLayer, nullptr);
}

// Through the plot dialog: the make-tiles button with a knife that deletes
// the layer-copy layer reports the forced exit and closes the dialog without
// undo, and the document keeps neither a working layer nor a locked or
// tagged user layer.
TEST_F(TileDivisionTest, AForcedExitFromTheDialogLeavesTheUserLayersFree) {
    SettingsBlock& s = *gSettings;
    std::snprintf(s.plotter, sizeof s.plotter, "%s", ModelKeyText(ModelKey::Tarn));
    std::snprintf(s.command, sizeof s.command, "<Korvel-2>");
    s.sheetRead = 0;
    s.favoriteAutoApply = 0;
    Load(R"(<g inkscape:groupmode="layer" inkscape:label="Art">
      <rect x="50" y="100" width="300" height="200" fill="#ff0000"/>
    </g>)");
    standin::SetModalHook([](const standin::ModalCall& call) {
        if (call.name != kPlotDialogName) return 1;
        SettingsBlock& s = *gSettings;
        s.layoutTab = 1;
        NotifyPlotItem(160);
        s.tileWidth = s.tileHeight = 100;
        SetEqualDivision();
        EXPECT_EQ(sAILayer->SetLayerTitle(s.collected.layerCopyLayer, "layer copies"), 0);
        standin::KnifeDeletesLayer("layer copies");
        NotifyPlotItem(84);
        return 0;  // the forced exit has closed it
    });
    standin::BeginTransaction();
    OpenPlotDialog(kPlotWholeDocument);
    standin::SetModalHook(nullptr);
    EXPECT_EQ(s.tilingForcedExit, 1);
    EXPECT_TRUE(NoticeShown("<kTillingForceExitMsg>"));
    ASSERT_EQ(LayerCount(), 1);
    EXPECT_EQ(Title(Layer(0)), "Art");
    bool editable = false;
    EXPECT_EQ(sAILayer->GetLayerEditable(Layer(0), &editable), 0);
    EXPECT_TRUE(editable);
    EXPECT_EQ(TaggedLayers(), 0);
}

TEST_F(TileDivisionTest, EveryFailedHostCallLeavesTheDocumentAsItWas) {
    // clang-format off
    const char* calls[] = {
        "AI Art Suite.DuplicateArt",  "AI Art Suite.NewArt",       "AI Layer Suite.InsertLayer",
        "AI Layer Suite.SetLayerEditable", "AI Tag Suite.SetTag",   "AI Matching Art Suite.GetSelectedArt",
        "SP Interface Suite.SendMessage", "AI Path Suite.SetPathSegments",
    };
    // clang-format on
    Analyze(kArt);
    for (const char* call : calls) {
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE(std::string(call) + " #" + std::to_string(nth));
            const int before = standin::CallCount(call);
            standin::FailCall(call, hostsdk::kOutOfMemoryError, nth);
            const int32_t code = DivideIntoTiles(1);
            standin::FailCall(call, 0);
            const int made = standin::CallCount(call) - before;
            if (code == 0) {
                // The division no longer reaches the nth call: done with this one.
                ASSERT_EQ(FreeTileEntries(), 0);
                ASSERT_LT(made, nth);
                break;
            }
            EXPECT_EQ(code, hostsdk::kOutOfMemoryError);
            ExpectCleanedUp(std::string(call) + " #" + std::to_string(nth));
            if (nth > 40) break;
        }
    }
    // The knife's own failure.
    standin::FailHostPlugin(standin::kKnifeMenuItem, hostsdk::kBadParameterError);
    EXPECT_EQ(DivideIntoTiles(1), hostsdk::kBadParameterError);
    standin::FailHostPlugin(standin::kKnifeMenuItem, 0);
    ExpectCleanedUp("knife");
}

}  // namespace
}  // namespace plexant::testing
