// The pattern-id bar codes and the id history.
#include "tools/pattern_id_marks.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/preferences.h"
#include "shell/settings_block.h"

namespace plexant {
namespace {

using hostsdk::RealPoint;

constexpr double kBarPitch = 6.519685;      // 2.3 mm between bar positions
constexpr double kBarOffset = 14.881889;    // 5.25 mm from the corner to the first bar
constexpr float kBarStroke = 1.4173229f;    // 0.5 mm
constexpr int kDataBits = 12;

bool gSeeded = false;
PatternIdSource gSource = nullptr;

// A null gSource means the C library's generator. Callers take the result modulo, so a source has
// to return a non-negative number.
int Draw() { return gSource != nullptr ? gSource() : std::rand(); }

// A linear scan of all stored ids, oldest included.
bool InHistory(int32_t id) {
    for (int32_t past : gSettings->tomboPastPatternID)
        if (past == id) return true;
    return false;
}

}  // namespace

void SetPatternIdSource(PatternIdSource replacement) { gSource = replacement; }

// The new id goes into the history in memory before the block is stored, so a failed store returns
// an error with *id and the history already changed.
int32_t NextPatternId(int32_t* id) {
    return CatchErrors([&] {
        int32_t drawn = 0;
        // Ids run from 1 to 4094, since the remainder is 0 to 4093. The history holds at most 20
        // of them, so a free id exists and the loop ends once the source yields one.
        do {
            drawn = Draw() % kLargestPatternId + 1;
        } while (InHistory(drawn));
        int32_t* history = gSettings->tomboPastPatternID;
        // Moves from the oldest end down, so no entry is overwritten before it is copied; the last
        // one drops out.
        for (int i = kPatternIdHistory - 1; i >= 1; --i) history[i] = history[i - 1];
        history[0] = drawn;
        *id = drawn;
        RaiseIfError(ReplaceBlockPref("TomboPastPatternID", history, sizeof gSettings->tomboPastPatternID));
    });
}

// The code has 18 positions, counted away from the corner: 0 and 1 are start bars, 2 to 13 the id
// with its lowest bit first, 14 and 15 the angle, 16 parity and 17 the end bar. A zero bit leaves
// its position empty.
int32_t AddPatternIdBars(hostsdk::ArtHandle group, double x, double y, int32_t id, int32_t angle) {
    return CatchErrors([&] {
        const SettingsBlock& s = *gSettings;
        char value[48];
        std::snprintf(value, sizeof value, "%ld_%ld", static_cast<long>(id), static_cast<long>(angle));
        hostsdk::PathStyle style{};
        RaiseIfError(RegisterStrokeStyle(&style, kBarStroke));
        const bool inner = s.tomboShape == 0;
        // Inner marks flip the sign, which puts the bars on the other side of the edge, and start
        // the code one mark size further from the corner.
        const double length = inner ? -s.tomboSize : s.tomboSize;
        const double o = inner ? s.tomboSize + kBarOffset : kBarOffset;
        // The first bar's edge point a and far end b, and the step to the next position.
        double ax = 0, ay = 0, bx = 0, by = 0, stepX = 0, stepY = 0;
        switch (angle) {
            case 0: ax = x - o, ay = y, bx = ax, by = y - length, stepX = -kBarPitch; break;
            case 90: ax = x, ay = y - o, bx = x + length, by = ay, stepY = -kBarPitch; break;
            case 180: ax = x + o, ay = y, bx = ax, by = y + length, stepX = kBarPitch; break;
            default: ax = x, ay = y + o, bx = x - length, by = ay, stepY = kBarPitch; break;
        }
        int position = 0;
        // Captures position by reference, so each call draws at its current value.
        auto bar = [&] {
            const double dx = stepX * position, dy = stepY * position;
            const RealPoint points[] = {RealPoint{static_cast<float>(ax + dx), static_cast<float>(ay + dy)},
                                        RealPoint{static_cast<float>(bx + dx), static_cast<float>(by + dy)}};
            AddMarkPath(group, hostsdk::kPlaceInsideOnTop, kTomboIdBarTag, value, style, points, 2, false);
        };
        int counted = 0;
        bar();
        ++position;
        bar();
        for (int b = 0; b < kDataBits; ++b) {
            ++position;
            if ((id >> b) & 1) bar(), ++counted;
        }
        ++position;
        if (angle == 90 || angle == 270) bar(), ++counted;
        ++position;
        if (angle == 180 || angle == 270) bar(), ++counted;
        ++position;
        // Makes the count of data, angle and parity bars even. Id 5 at angle 90 has two data bars
        // and one angle bar, so a parity bar makes four.
        if (counted % 2 == 1) bar();
        ++position;
        bar();
    });
}

int32_t AddPatternIdMarks(hostsdk::ArtHandle group, const TomboBaseRect& r) {
    return CatchErrors([&] {
        // Seeding again within the same second would restart the same sequence of draws.
        if (!gSeeded) {
            std::srand(static_cast<unsigned>(std::time(nullptr)));
            gSeeded = true;
        }
        int32_t id = 0;
        // One id is drawn for all four corners; the angle bars tell the corners apart.
        RaiseIfError(NextPatternId(&id));
        RaiseIfError(AddPatternIdBars(group, r.x2, r.y1, id, 0));
        RaiseIfError(AddPatternIdBars(group, r.x2, r.y2, id, 90));
        RaiseIfError(AddPatternIdBars(group, r.x1, r.y2, id, 180));
        RaiseIfError(AddPatternIdBars(group, r.x1, r.y1, id, 270));
    });
}

}  // namespace plexant
