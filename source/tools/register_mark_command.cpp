// The register-mark command, the choice and measure of its base rectangle,
// and the area check; the dialog is in tools/register_mark_dialog.cpp.
//
// Divisions: settings; base rectangle and area; the command.
#include "tools/register_mark_command.h"

#include <cmath>
#include <vector>

#include "art/art_access.h"
#include "art/art_sets.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/model_capabilities.h"
#include "shell/not_available.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "tools/artwork_commands.h"
#include "tools/register_mark_dialog.h"
#include "tools/register_mark_geometry.h"

namespace plexant {
namespace {

// A hair under 50 mm, so a side of exactly 50 mm still passes after float rounding.
constexpr float kLeastMarkArea = 141.72945f;  // 49.999 mm

// An invalid value is replaced, not clamped: a stored shape of 3 becomes 1, not 2.
int32_t ValidOr(int32_t value, int32_t least, int32_t largest, int32_t factory) {
    return value >= least && value <= largest ? value : factory;
}

}  // namespace

// ---- Settings ---------------------------------------------------------------------------------

void ValidateTomboSettings() {
    SettingsBlock& s = *gSettings;
    int32_t shape = 0;
    // Both calls return 0 on success. The boolean is tried when the integer read fails, and the
    // shape changes only if the boolean read works.
    if (GetIntPref("TomboShape", &shape) != 0 && GetBoolPref("TomboShape", &shape) == 0) s.tomboShape = shape;
    s.tomboShape = ValidOr(s.tomboShape, 0, 2, 1);
    s.tomboSeparationCount = ValidOr(s.tomboSeparationCount, 2, 5, 2);
    s.tomboMidSeparationCount = ValidOr(s.tomboMidSeparationCount, 2, 10, 2);
}

// ---- Base rectangle and area ------------------------------------------------------------------

bool IsAxisAlignedRectangle(hostsdk::ArtHandle art) {
    bool closed = false;
    int16_t count = 0;
    if (sAIPath->GetPathClosed(art, &closed) != 0 || !closed) return false;
    if (sAIPath->GetPathSegmentCount(art, &count) != 0 || count != 4) return false;
    hostsdk::PathSegment segments[4];
    if (sAIPath->GetPathSegments(art, 0, 4, segments) != 0) return false;
    // A handle that differs from its anchor would make a side curved, so all handles must lie on
    // their anchors.
    for (const hostsdk::PathSegment& segment : segments)
        if (segment.in.h != segment.p.h || segment.in.v != segment.p.v || segment.out.h != segment.p.h ||
            segment.out.v != segment.p.v)
            return false;
    // The comparison is exact, so a rectangle turned by a tiny angle is refused. The modulo brings
    // in the closing side from anchor 3 to 0. Sides of zero length pass here;
    // GetTomboBaseRectangle measures for them.
    for (int i = 0; i < 4; ++i) {
        const hostsdk::RealPoint& a = segments[i].p;
        const hostsdk::RealPoint& b = segments[(i + 1) % 4].p;
        if (a.h != b.h && a.v != b.v) return false;
    }
    return true;
}

int32_t MeasureBaseRectangle(hostsdk::ArtHandle art, double* width, double* height) {
    return CatchErrors([&] {
        // Must come before the indexing below, which reads segment 2. Anchors 0 and 2 are opposite
        // corners, so the start corner and the winding do not matter.
        if (SegmentCountOf(art) != 4) RaiseIfError(hostsdk::kBadParameterError);
        const std::vector<hostsdk::PathSegment> segments = SegmentsOf(art);
        *width = static_cast<float>(std::fabs(segments[2].p.h - segments[0].p.h));
        *height = static_cast<float>(std::fabs(segments[2].p.v - segments[0].p.v));
    });
}

int32_t GetTomboBaseRectangle(hostsdk::ArtHandle* art) {
    *art = nullptr;
    return CatchErrors([&] {
        ScopedArtSet paths;
        int32_t count = 0;
        RaiseIfError(GetSelectedPathSet(paths.Receive(), &count));
        hostsdk::ArtHandle path = nullptr;
        // With no path or several, path stays null and ends in the caution below.
        if (count == 1) RaiseIfError(sAIArtSet->IndexArtSet(paths.get(), 0, &path));
        bool usable = path != nullptr && IsAxisAlignedRectangle(path);
        // A rectangle without area would put every mark on one line.
        double width = 0, height = 0;
        if (usable) {
            RaiseIfError(MeasureBaseRectangle(path, &width, &height));
            usable = width > 0 && height > 0;
        }
        if (!usable) {
            ShowCaution(kCannotMakeMarksCaution);
            RaiseIfError(UserCanceled);
        }
        *art = path;
    });
}

// Reads the measured base and the settings the dialog stores, so it has to run after both. Models
// and settings outside the first test pass without a check.
bool CheckTomboArea() {
    const SettingsBlock& s = *gSettings;
    const bool flatbedSeries = UsesFlatbedMarkSearch() != 0, tarnex = IsTarnexModel() != 0;
    const bool midRevise = SupportsMidRegisterMarks() != 0 && s.tomboMidRevise != 0;
    if (!(SupportsMarkPatternId() != 0 && s.tomboPatternInfo != 0) && !flatbedSeries && !tarnex && !midRevise)
        return true;
    float w = static_cast<float>(s.tomboBaseWidth), h = static_cast<float>(s.tomboBaseHeight);
    // Takes the size of one division, then the square's size. On the flatbed series a 300 pt width
    // in 2 divisions with 28.35 pt squares leaves 121.65 pt, under the 141.73 pt limit, so the
    // check fails.
    if ((flatbedSeries && s.tomboShape == 2) || tarnex) {
        if (s.tomboSeparation != 0) {
            if (s.tomboSepDirection == 1) w /= static_cast<float>(s.tomboSeparationCount);
            else h /= static_cast<float>(s.tomboSeparationCount);
        }
        if (flatbedSeries) {
            w -= s.tomboSquareSize;
            h -= s.tomboSquareSize;
        }
    }
    // Middle marks divide one side as well, on top of any division made above.
    if (midRevise) {
        if (s.tomboMidSepDirection == 1) w /= static_cast<float>(s.tomboMidSeparationCount);
        else h /= static_cast<float>(s.tomboMidSeparationCount);
    }
    return w >= kLeastMarkArea && h >= kLeastMarkArea;
}

// ---- The command ---------------------------------------------------------------------------------

int32_t MakeTomboCommand(hostsdk::MenuMessage*) {
    if (!HaveDialogs()) return ShowNotAvailable();
    bool dialogEnded = false;
    const int32_t code = CatchErrors([&] {
        SettingsBlock& s = *gSettings;
        const bool inches = RulerInInches();
        // Runs before the dialog, which fills its count items from these settings.
        ValidateTomboSettings();
        hostsdk::ArtHandle base = nullptr;
        RaiseIfError(GetTomboBaseRectangle(&base));
        // The measure goes into the settings block because the dialog's recommended size and
        // CheckTomboArea read it there.
        RaiseIfError(MeasureBaseRectangle(base, &s.tomboBaseWidth, &s.tomboBaseHeight));

        // Cancel and a failed init both come back non-zero. The flag keeps the code after the
        // frame from reporting or undoing in either case.
        if (const int32_t ended = RunTomboDialog(); ended != 0) {
            // A failed init was reported there.
            dialogEnded = true;
            RaiseIfError(ended);
        }
        if (!CheckTomboArea()) {
            ShowCaution(inches ? kAreaInchCaution : kAreaCaution);
            RaiseIfError(UserCanceled);
        }
        RaiseIfError(CreateTomboMarks(base));
        if (UsesFlatbedMarkSearch() == 0 && s.tomboMakeFrame != 0) RaiseIfError(AddTomboFrame(base));
        // The base goes last, since the marks and the frame are both made from it.
        RaiseIfError(sAIArt->DisposeArt(base));
    });
    // Cancel leaves nothing to undo; every other failure rolls the command back.
    if (code != 0 && !dialogEnded) {
        ReportUnlessCanceled(code);
        sAIUndo->UndoChanges();
    }
    return code;
}

}  // namespace plexant
