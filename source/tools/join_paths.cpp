// Join paths: the command and the join loop; the dialog is in
// tools/join_path_dialog.cpp.
#include "tools/join_paths.h"

#include <cmath>
#include <utility>
#include <vector>

#include "art/art_access.h"
#include "art/art_sets.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/localize.h"
#include "shell/not_available.h"
#include "shell/progress.h"
#include "shell/settings_block.h"
#include "shell/suites.h"
#include "tools/artwork_commands.h"
#include "tools/join_path_dialog.h"

namespace plexant {
namespace {

using hostsdk::ArtHandle;
using hostsdk::PathSegment;
using hostsdk::RealPoint;

// Joins open paths whose ends lie within a tolerance. The command checks that something is
// selected, asks for the tolerance and starts the loop, which takes each selected path in turn,
// closes it on itself if it can, and otherwise tries to attach the other paths to it. Joining
// disposes the attached path while its handle stays in the loop's list, so each handle is tested
// again before use. The helpers return error codes, which their callers raise again into the
// enclosing CatchErrors.
RealPoint Minus(RealPoint a, RealPoint b) { return {a.h - b.h, a.v - b.v}; }

// The ends meet when their distance, taken in double and compared in single
// precision, is no greater than the range.
bool Meet(RealPoint a, RealPoint b, float range) {
    const double dh = static_cast<double>(a.h) - b.h;
    const double dv = static_cast<double>(a.v) - b.v;
    return static_cast<float>(std::sqrt(dh * dh + dv * dv)) <= range;
}

// Walking a path backwards exchanges the roles of its two handles, so a reversed segment needs
// them swapped to keep its curve.
PathSegment Swapped(PathSegment segment) {
    std::swap(segment.in, segment.out);
    return segment;
}

void WriteSegment(ArtHandle path, int16_t index, const PathSegment& segment) {
    RaiseIfError(sAIPath->SetPathSegments(path, index, 1, &segment));
}

}  // namespace

int32_t JoinPathsCommand() {
    if (!HaveDialogs()) return ShowNotAvailable();
    const int32_t code = CatchErrors([] {
        ScopedArtSet selection;
        int32_t count = 0;
        RaiseIfError(GetSelectedArtSet(selection.Receive(), &count));
        if (count == 0) {
            ShowCaution(kNoPathSelectedCaution);
            // Raised as a cancel so that ReportUnlessCanceled adds no second message to the
            // caution.
            RaiseIfError(UserCanceled);
        }
        // This set only served the check. Release hands over ownership, so the scoped holder does
        // not dispose the set again.
        hostsdk::ArtSetHandle done = selection.Release();
        RaiseIfError(DisposeArtSet(&done));
        RaiseIfError(RunJoinPathDialog());
        // The code is not raised here: the loop has already undone and reported its failure, and
        // raising it would report it twice.
        JoinSelectedPaths();
    });
    ReportUnlessCanceled(code);
    return code;
}

// ---- The join loop ------------------------------------------------------------------------

int32_t JoinSelectedPaths() {
    ScopedArtSet paths;
    const float range = gSettings->joinPathErrRange;
    const int32_t code = CatchErrors([&] {
        int32_t n = 0;
        RaiseIfError(GetSelectedPathSet(paths.Receive(), &n));
        const std::vector<ArtHandle> set = paths.Art();
        BeginProgress();
        SetProgressText(Localize("<kProgressTextShori>"));
        const auto joinable = [](ArtHandle art) {
            bool yes = false;
            RaiseIfError(IsJoinableOpenPath(art, &yes));
            return yes;
        };
        const auto closes = [range](ArtHandle art) {
            bool closed = false;
            RaiseIfError(CloseIfEndsMeet(art, range, &closed));
            return closed;
        };
        for (int32_t i = n - 1; i >= 0; --i) {
            // A cancel leaves the loop without an error, so the joins made so far are kept.
            if (IsProgressCancelled()) break;
            UpdateProgress(n - i, n);
            const ArtHandle a = set[static_cast<size_t>(i)];
            // The test for closing also closes the path, so a path that meets itself is finished
            // before it can be joined to another.
            if (!joinable(a) || closes(a)) continue;
            for (int32_t j = n - 1; j >= 0; --j) {
                const ArtHandle b = set[static_cast<size_t>(j)];
                if (b == a || !joinable(b) || closes(b)) continue;
                RaiseIfError(JoinIfEndsMeet(a, b, range));
                // Each join gives a a new end, which may now meet its other end. Once closed, a
                // can take no more paths.
                if (closes(a)) break;
            }
        }
    });
    // Outside the CatchErrors, so the progress ends after success, cancel and failure alike.
    EndProgress();
    if (code != 0) {
        sAIUndo->UndoChanges();
        ReportUnlessCanceled(code);
    }
    return code;
}

int32_t IsJoinableOpenPath(ArtHandle art, bool* joinable) {
    if (joinable != nullptr) *joinable = false;
    return CatchErrors([&] {
        if (joinable == nullptr) RaiseIfError(hostsdk::kBadParameterError);
        // Validity comes first, because the handle may belong to a path that an earlier join
        // disposed.
        if (!sAIArt->ValidArt(art) || ArtTypeOf(art) != hostsdk::kPathArt) return;
        *joinable = !IsPathClosed(art) && SegmentCountOf(art) > 1;
    });
}

int32_t GetEndSegments(ArtHandle path, RealPoint* first, RealPoint* last) {
    return CatchErrors([&] {
        if (first == nullptr || last == nullptr) RaiseIfError(hostsdk::kBadParameterError);
        const int16_t count = SegmentCountOf(path);
        if (count < 1) RaiseIfError(hostsdk::kBadParameterError);
        *first = SegmentOf(path, 0).p;
        *last = SegmentOf(path, static_cast<int16_t>(count - 1)).p;
    });
}

int32_t CloseIfEndsMeet(ArtHandle path, float range, bool* closed) {
    if (closed != nullptr) *closed = false;
    return CatchErrors([&] {
        if (closed == nullptr) RaiseIfError(hostsdk::kBadParameterError);
        RealPoint first{}, last{};
        RaiseIfError(GetEndSegments(path, &first, &last));
        const int16_t count = SegmentCountOf(path);
        if (count <= 2 || !Meet(first, last, range)) return;
        PathSegment start = SegmentOf(path, 0);
        const PathSegment end = SegmentOf(path, static_cast<int16_t>(count - 1));
        // The last anchor vanishes, so its in handle moves by the same distance onto the first and
        // keeps its direction and length. With first (0,0), last (0.02,0) and end.in (-5,0),
        // start.in becomes (-5.02,0).
        const RealPoint d = Minus(last, first);
        start.in = Minus(end.in, d);
        WriteSegment(path, 0, start);
        RaiseIfError(sAIPath->DeletePathSegments(path, static_cast<int16_t>(count - 1), 1));
        RaiseIfError(sAIPath->SetPathClosed(path, true));
        *closed = true;
    });
}

// Tries four pairings of ends in a fixed order and takes the first that meets. The two meeting
// anchors become one joint at a's position, with a's handle on its own side and b's handle,
// shifted along, on the other. The rest of b is inserted before or after a, so a keeps its
// direction and b is reversed where needed.
int32_t JoinIfEndsMeet(ArtHandle a, ArtHandle b, float range) {
    return CatchErrors([&] {
        const std::vector<PathSegment> as = SegmentsOf(a);
        const std::vector<PathSegment> bs = SegmentsOf(b);
        if (as.size() < 2 || bs.size() < 2) return;
        const PathSegment& af = as.front();
        const PathSegment& al = as.back();
        const PathSegment& bf = bs.front();
        const PathSegment& bl = bs.back();
        const int16_t lastA = static_cast<int16_t>(as.size() - 1);
        // The segments of b that are added, in the order they end up in a.
        std::vector<PathSegment> added;
        int16_t at = 0;
        PathSegment joint{};
        int16_t jointIndex = 0;
        if (Meet(bf.p, af.p, range)) {  // b reversed, then a
            joint = af;
            joint.in = Minus(bf.out, Minus(bf.p, af.p));
            // For three segments in b this adds bs[2], then bs[1]; bs[0] is merged into the joint.
            for (size_t k = bs.size() - 1; k >= 1; --k) added.push_back(Swapped(bs[k]));
        } else if (Meet(bl.p, af.p, range)) {  // b, then a
            joint = af;
            joint.in = Minus(bl.in, Minus(bl.p, af.p));
            added.assign(bs.begin(), bs.end() - 1);
        } else if (Meet(bf.p, al.p, range)) {  // a, then b
            joint = al;
            jointIndex = lastA;
            joint.out = Minus(bf.out, Minus(bf.p, al.p));
            added.assign(bs.begin() + 1, bs.end());
            at = static_cast<int16_t>(as.size());
        } else if (Meet(bl.p, al.p, range)) {  // a, then b reversed
            joint = al;
            jointIndex = lastA;
            joint.out = Minus(bl.in, Minus(bl.p, al.p));
            // The index is shifted by one so that the unsigned counter stops at 1: three segments
            // give bs[1], then bs[0], and bs[2] is the joint.
            for (size_t k = bs.size() - 1; k >= 1; --k) added.push_back(Swapped(bs[k - 1]));
            at = static_cast<int16_t>(as.size());
        } else {
            return;
        }
        // Segment counts and indices are 16-bit, so a longer result would overflow the casts.
        // Nothing has been changed yet at this point.
        if (as.size() + added.size() > 32767) RaiseIfError(hostsdk::kTooManySegmentsError);
        // Written before the insertion, because inserting at the front would move the joint away
        // from jointIndex.
        WriteSegment(a, jointIndex, joint);
        RaiseIfError(sAIPath->InsertPathSegments(a, at, static_cast<int16_t>(added.size()), added.data()));
        RaiseIfError(sAIArt->DisposeArt(b));
    });
}

}  // namespace plexant
