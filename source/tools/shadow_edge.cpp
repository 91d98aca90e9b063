// Shadow and edge: the Shadow command with its working art and geometry,
// the shared selection step, the removal of tagged result groups and the
// Shadow Remove command.
//
// Divisions: helpers; geometry; the commands' steps; the commands.
#include "tools/shadow_edge.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "art/art_access.h"
#include "art/art_sets.h"
#include "art/host_art_operations.h"
#include "art/selection_preparation.h"
#include "shell/error_frames.h"
#include "shell/errors.h"
#include "shell/not_available.h"
#include "shell/suites.h"
#include "tools/artwork_commands.h"
#include "tools/shadow_dialog.h"

namespace plexant {
namespace {

using hostsdk::ArtHandle;
using hostsdk::PathSegment;
using hostsdk::RealMatrix;
using hostsdk::RealPoint;

constexpr int32_t kCurvePieces = 5;  // side faces of one curved segment

// ---- Helpers -------------------------------------------------------------------------

bool Valid(ArtHandle art) { return art != nullptr && sAIArt->ValidArt(art); }

// Every path below root, depth first; a root that is a path yields nothing.
void CollectPaths(ArtHandle root, std::vector<ArtHandle>* out) {
    // The walk follows child and sibling order, so a group and its duplicate yield their paths in
    // the same order; ApplyShadowTransform pairs the front and shadow paths by index on that
    // ground.
    for (ArtHandle child = FirstChildOf(root); child != nullptr; child = NextSiblingOf(child)) {
        if (ArtTypeOf(child) == hostsdk::kPathArt) {
            out->push_back(child);
        } else {
            CollectPaths(child, out);
        }
    }
}

// A null or no longer valid root gives an empty list instead of an error. The list is complete
// before the caller touches a path, so restyling or rewriting paths cannot disturb the walk.
std::vector<ArtHandle> PathsInside(ArtHandle root) {
    std::vector<ArtHandle> paths;
    if (Valid(root)) CollectPaths(root, &paths);
    return paths;
}

// Every path below root, each compound path just before its members: the
// host's effects and drawing read a compound path's own style, not theirs.
std::vector<ArtHandle> StyledArtInside(ArtHandle root) {
    // For a compound path C with members p1 and p2 followed by a plain path p3, the result is C,
    // p1, p2, p3. Comparing with the last compound taken is enough to list C once, because its
    // members are adjacent in the depth-first order.
    std::vector<ArtHandle> styled;
    ArtHandle compound = nullptr;  // the last one taken; its members come one after another
    for (ArtHandle path : PathsInside(root)) {
        const ArtHandle parent = ParentOf(path);
        if (parent != compound && parent != nullptr && ArtTypeOf(parent) == hostsdk::kCompoundPathArt) {
            compound = parent;
            styled.push_back(parent);
        }
        styled.push_back(path);
    }
    return styled;
}

// Covers the root and everything below it, and does nothing for a null or invalid root.
void SelectTree(ArtHandle root, bool on) {
    if (Valid(root)) RaiseIfError(SetAttrOverTree(root, hostsdk::kArtSelected, on ? hostsdk::kArtSelected : 0));
}

// The art copies and the result group itself out of the selection.
void DeselectWorkingArt() {
    // The group's own attribute is cleared without walking its tree, because the shadow pieces
    // live inside the same group and must stay selected for the next step. The copies are cleared
    // as whole trees.
    for (ArtHandle copy : gShadow.artCopies) SelectTree(copy, false);
    if (Valid(gShadow.sourceGroup)) RaiseIfError(sAIArt->SetArtUserAttr(gShadow.sourceGroup, hostsdk::kArtSelected, 0));
}

// The sums are done in double and narrowed to float once at the end, which limits rounding error
// at large coordinates.
RealPoint Map(const RealMatrix& m, const RealPoint& p) {
    const double x = p.h, y = p.v;
    return RealPoint{static_cast<float>(m.a * x + m.c * y + m.tx), static_cast<float>(m.b * x + m.d * y + m.ty)};
}

// The in and out handles are absolute points, not offsets from the anchor, so they take the full
// matrix including its translation.
PathSegment MapSegment(const RealMatrix& m, const PathSegment& s) {
    return PathSegment{Map(m, s.p), Map(m, s.in), Map(m, s.out), s.corner};
}

// The count is set first so that the range 0 to count exists when the segments are written and
// surplus old segments are gone.
void WriteSegments(ArtHandle path, const std::vector<PathSegment>& segments) {
    const auto count = static_cast<int16_t>(segments.size());
    RaiseIfError(sAIPath->SetPathSegmentCount(path, count));
    if (count > 0) RaiseIfError(sAIPath->SetPathSegments(path, 0, count, segments.data()));
}

// A new group directly above the first object, holding every object not
// already inside it (members of a listed group go with their group).
ArtHandle GroupObjects(const std::vector<ArtHandle>& objects) {
    // The first object supplies the place for the new group, so an empty list is an error rather
    // than an empty group.
    if (objects.empty()) RaiseIfError(UnknownError);
    ArtHandle group = nullptr;
    RaiseIfError(sAIArt->NewArt(hostsdk::kGroupArt, hostsdk::kPlaceAbove, objects.front(), &group));
    for (ArtHandle art : objects) {
        // An object whose ancestor is also listed moves with that ancestor; moving it separately
        // would pull it out of its own group.
        if (!Valid(art) || HasAncestorIn(art, objects)) continue;
        // Each object goes beneath those already moved, so the list order becomes the stacking
        // order with the first object on top.
        RaiseIfError(sAIArt->ReorderArt(art, hostsdk::kPlaceInsideOnBottom, group));
    }
    return group;
}

// The shadow colour in the document's colour model; gShadow.colorInGamut set.
hostsdk::Color ShadowFillColour() {
    // RGB is assumed when the host offers no way to ask for the document's model.
    int16_t model = hostsdk::kDocumentRGBModel;
    if (sAIDocument != nullptr && sAIDocument->GetDocumentColorModel != nullptr)
        RaiseIfError(sAIDocument->GetDocumentColorModel(&model));
    const bool cmyk = model == hostsdk::kDocumentCMYKModel;
    const ColourRGB16& c = gSettings->shadowColor;
    // Scales the 16-bit channels to the range 0 to 1: 65535 becomes 1.0 and 0 stays 0.
    const float in[3] = {c.red / 65535.0f, c.green / 65535.0f, c.blue / 65535.0f};
    // Preset to the input, so that an RGB document still gets the chosen colour when the
    // conversion suite is absent; inGamut then stays true.
    float out[4] = {in[0], in[1], in[2], 0};
    bool inGamut = true;
    if (sAIColorConversion != nullptr && sAIColorConversion->ConvertSampleColor != nullptr)
        RaiseIfError(sAIColorConversion->ConvertSampleColor(hostsdk::kRGBSpace, in,
                                                           cmyk ? hostsdk::kCMYKSpace : hostsdk::kRGBSpace, out,
                                                           &inGamut));
    gShadow.colorInGamut = inGamut;
    hostsdk::Color colour{};
    if (cmyk) {
        colour.kind = hostsdk::kProcessColor;
        colour.process = {out[0], out[1], out[2], out[3]};
    } else {
        colour.kind = hostsdk::kRGBColor;
        colour.rgb = {out[0], out[1], out[2]};
    }
    return colour;
}

// Every path of root filled with the colour, unstroked, fully opaque.
void PaintShadowColor(ArtHandle root, const hostsdk::Color& colour) {
    // Runs again on every change in the dialog, so it has to bring the art back to a plain fill
    // whatever the previous function left on it.
    for (ArtHandle path : StyledArtInside(root)) {
        if (sAIBlendStyle != nullptr && sAIBlendStyle->SetOpacity != nullptr)
            RaiseIfError(sAIBlendStyle->SetOpacity(path, 1.0f));
        hostsdk::PathStyle style{};
        // The current style is read first so that the fields not set below keep their values.
        RaiseIfError(sAIPathStyle->GetPathStyle(path, &style));
        style.fillPaint = true;
        style.fill.color = colour;
        // This also removes the stroke that ApplyEdgeOffsetStyle may have added on an earlier
        // change; without it, the growth would remain after a switch to another function.
        style.strokePaint = false;
        RaiseIfError(sAIPathStyle->SetPathStyle(path, &style));
    }
}

// A key that is neither miter nor round, an unknown one included, gives a bevel join.
int16_t JoinOf(const char* key) {
    if (std::strcmp(key, kMiterJoinKey) == 0) return hostsdk::kMiterJoin;
    if (std::strcmp(key, kRoundJoinKey) == 0) return hostsdk::kRoundJoin;
    return hostsdk::kBevelJoin;
}

// Every path of root stroked 2 e wide in its fill colour, so that the
// outline of the stroke grows the shape by e; the fill stays.
void ApplyEdgeOffsetStyle(ArtHandle root) {
    // Takes the stroke colour from the fill, so PaintShadowColor has to run on the same art first.
    for (ArtHandle path : StyledArtInside(root)) {
        hostsdk::PathStyle style{};
        RaiseIfError(sAIPathStyle->GetPathStyle(path, &style));
        style.strokePaint = true;
        style.stroke.color = style.fill.color;
        style.stroke.overprint = style.fill.overprint;
        // A stroke is centred on its path, so half its width lies outside: an offset of 3 gives a
        // width of 6, of which 3 extend beyond the shape.
        style.stroke.width = 2 * gSettings->shadowEdgeOffset;
        style.stroke.dash = hostsdk::DashStyle{};
        style.stroke.cap = hostsdk::kButtCap;
        style.stroke.join = JoinOf(gSettings->shadowEdgeJoin);
        style.stroke.miterLimit = gSettings->shadowEdgeMiterLimit;
        RaiseIfError(sAIPathStyle->SetPathStyle(path, &style));
    }
}

// The far ends of every side face: anchors 3 and 4 are anchors 2 and 1 mapped.
void MoveShadowSideEnds(const RealMatrix& m) {
    // Relies on the face layout from BuildShadowSides: indexes 0 and 1 lie on the front outline, 2
    // and 3 on the shadow outline. The far ends are computed from the near ones, not from their
    // last position, so repeated calls do not accumulate.
    for (ArtHandle face : PathsInside(gShadow.sideGroup)) {
        std::vector<PathSegment> a = SegmentsOf(face);
        if (a.size() != 4) RaiseIfError(UnknownError);
        // The far edge runs backwards, from the end of the curve to its start. The near end's in
        // handle therefore becomes this anchor's out handle, while its in handle sits on the
        // anchor to keep the connecting side straight.
        a[2] = PathSegment{Map(m, a[1].p), Map(m, a[1].p), Map(m, a[1].in), a[2].corner};
        a[3] = PathSegment{Map(m, a[0].p), Map(m, a[0].out), Map(m, a[0].p), a[3].corner};
        WriteSegments(face, a);
    }
}

// The search starts at the parent, so a plugin art object itself does not count as inside one and
// stays selected.
bool InsidePluginArt(hostsdk::ArtHandle art) {
    for (hostsdk::ArtHandle up = ParentOf(art); up != nullptr; up = ParentOf(up))
        if (ArtTypeOf(up) == hostsdk::kPluginArt) return true;
    return false;
}

void DeselectParentlessArt() {
    for (ArtHandle art : SelectedArt())
        if (ParentOf(art) == nullptr) RaiseIfError(sAIArt->SetArtUserAttr(art, hostsdk::kArtSelected, 0));
}

// Every selected art with a parent and the result group get the shadow tag.
void TagShadowArt() {
    // This must run while the merge result is still selected. The art copies were deselected
    // before, so they get no tag here and RemoveTaggedArt can leave them standing. The result
    // group is deselected too, hence its separate tag.
    for (ArtHandle art : SelectedArt())
        if (ParentOf(art) != nullptr) RaiseIfError(sAITag->SetTag(art, kShadowTag, ""));
    RaiseIfError(sAITag->SetTag(gShadow.sourceGroup, kShadowTag, ""));
}

// Groups left without members by the merge are disposed, deepest first.
void DisposeEmptyGroups(ArtHandle root) {
    for (ArtHandle child = FirstChildOf(root); child != nullptr;) {
        // The next sibling is read before the child may be disposed, since a disposed handle can
        // no longer be asked for it.
        const ArtHandle next = NextSiblingOf(child);
        if (ArtTypeOf(child) == hostsdk::kGroupArt) {
            // Emptying the child first lets a group that held nothing but empty groups go in the
            // same pass. The root itself is never disposed here.
            DisposeEmptyGroups(child);
            if (FirstChildOf(child) == nullptr) RaiseIfError(sAIArt->DisposeArt(child));
        }
        child = next;
    }
}

// After OK: the shadow pieces outlined and merged into the final shapes,
// tagged and laid behind the art copies.
void FinishShadow() {
    const int32_t f = gSettings->shadowFunction;
    const bool sides = f == kBoxShadow || f == kPerspectiveShadow;
    // Drop, cast and edge-offset shadows consist of the shadow copy alone, so the side faces and
    // the front shape are removed before anything is merged.
    if (!sides) {
        if (Valid(gShadow.sideGroup)) RaiseIfError(sAIArt->DisposeArt(gShadow.sideGroup));
        if (Valid(gShadow.frontGroup)) RaiseIfError(sAIArt->DisposeArt(gShadow.frontGroup));
        gShadow.sideGroup = gShadow.frontGroup = nullptr;
    }
    RaiseIfError(DeselectAll());
    // The shadow copy is outlined on its own first, since it is the piece that may carry the
    // edge-offset stroke. The front and side pieces were painted without strokes and join the
    // selection for the merge.
    SelectTree(gShadow.shadowCopy, true);
    DeselectWorkingArt();
    RaiseIfError(OutlineSelectedStrokes());
    if (sides) {
        SelectTree(gShadow.frontGroup, true);
        SelectTree(gShadow.sideGroup, true);
    }
    DeselectWorkingArt();
    RaiseIfError(MergeSelection());
    DeselectWorkingArt();
    RaiseIfError(DeleteUnpaintedPaths());
    TagShadowArt();
    // The merged shapes behind every art copy, whatever order the merge left;
    // a compound path goes whole, its members (its holes) stay inside it.
    for (ArtHandle shape : SelectedObjects()) {
        const ArtHandle parent = ParentOf(shape);
        // Shapes already inside an art copy are left where they are, so the copies keep their own
        // contents.
        if (parent != nullptr && ArtTypeOf(parent) != hostsdk::kCompoundPathArt &&
            !HasAncestorIn(shape, gShadow.artCopies))
            RaiseIfError(sAIArt->ReorderArt(shape, hostsdk::kPlaceInsideOnBottom, gShadow.sourceGroup));
    }
    // Runs after the shapes have moved out, because that move is what can leave the old shadow
    // groups empty.
    DisposeEmptyGroups(gShadow.sourceGroup);
    RaiseIfError(DeselectAll());
    SelectTree(gShadow.sourceGroup, true);
}

}  // namespace

// State of one run, shared by the command, the geometry and the dialog. ShadowCommand resets it at
// both ends, so its art handles have no meaning outside a run.
ShadowWork gShadow;

// ---- Geometry ------------------------------------------------------------------------------

RealMatrix ShadowMatrixFor(const SettingsBlock& s, const hostsdk::RealRect& b) {
    const double w = s.shadowWidthOffset, h = s.shadowHeightOffset;
    const double W = static_cast<double>(b.right) - b.left, H = static_cast<double>(b.top) - b.bottom;
    double a = 1, c = 0, d = 1, tx = 0, ty = 0;
    switch (s.shadowFunction) {
        case kDropShadow:
        case kBoxShadow: tx = w, ty = h; break;
        case kPerspectiveShadow: {
            // Scales about the centre of the bounds, then moves that centre by the offsets. For
            // bounds 0 to 100 by 0 to 50, scale 50, w 20 and h -10, the centre is (50, 25), tx is
            // 45 and ty is 2.5; the centre lands on (70, 15).
            const double cx = b.left + W * 0.5, cy = b.bottom + H * 0.5, k = s.shadowScale / 100.0;
            a = d = k;
            tx = cx + w - k * cx;
            ty = cy + h - k * cy;
            break;
        }
        case kCastShadow:
            // The bottom edge stays, the top edge moves by (w, h). Art without
            // height has no slant to give: it is moved by the offsets.
            if (H > 0) {
                // With bottom 10, top 60, w 20 and h -10, H is 50, c 0.4, d 0.8, tx -4 and ty 2. A
                // point at y 10 stays put, while one at y 60 moves 20 to the right and down to y
                // 50.
                c = w / H;
                d = (H + h) / H;
                tx = -c * b.bottom;
                ty = b.bottom - d * b.bottom;
            } else {
                tx = w, ty = h;
            }
            break;
        // The edge-offset function keeps the identity here, since its growth comes from the stroke
        // and not from the matrix.
        default: break;
    }
    RealMatrix m{static_cast<float>(a), 0, static_cast<float>(c), static_cast<float>(d), static_cast<float>(tx),
                 static_cast<float>(ty)};
    // Values that overflow float or are not numbers fall back to the identity, so no such
    // coordinate is written into the art.
    if (!std::isfinite(m.a) || !std::isfinite(m.c) || !std::isfinite(m.d) || !std::isfinite(m.tx) ||
        !std::isfinite(m.ty))
        m = RealMatrix{1, 0, 0, 1, 0, 0};
    return m;
}

// Rebuilds the shadow from the untouched front outline on each call, which is why the dialog can
// apply every change without undoing the last. It needs frontGroup, shadowCopy, sideGroup and
// artBounds to be set by ShadowCommand first.
int32_t ApplyShadowTransform() {
    return CatchErrors([] {
        const SettingsBlock& s = *gSettings;
        const hostsdk::RealRect& b = gShadow.artBounds;
        // Corners run from top left through top right and bottom right to bottom left; the
        // edge-offset branch below keeps the same order.
        gShadow.boxCorners[0] = {b.left, b.top};
        gShadow.boxCorners[1] = {b.right, b.top};
        gShadow.boxCorners[2] = {b.right, b.bottom};
        gShadow.boxCorners[3] = {b.left, b.bottom};
        const int32_t f = s.shadowFunction;
        // An unknown function leaves the art as it is, with the box on the plain art bounds, and
        // is not an error.
        if (f < kDropShadow || f > kEdgeOffsetShadow) return;
        const hostsdk::Color colour = ShadowFillColour();
        PaintShadowColor(gShadow.frontGroup, colour);
        PaintShadowColor(gShadow.shadowCopy, colour);
        if (f == kBoxShadow || f == kPerspectiveShadow) PaintShadowColor(gShadow.sideGroup, colour);

        const RealMatrix m = ShadowMatrixFor(s, b);
        gShadow.ShadowMatrix = m;
        const std::vector<ArtHandle> front = PathsInside(gShadow.frontGroup);
        const std::vector<ArtHandle> shadow = PathsInside(gShadow.shadowCopy);
        // The two groups must match path for path, as the shadow copy is a duplicate of the front;
        // a differing count means the pairing by index no longer holds.
        if (front.size() != shadow.size()) RaiseIfError(UnknownError);
        for (size_t k = 0; k < front.size(); ++k) {
            std::vector<PathSegment> segments = SegmentsOf(front[k]);
            for (PathSegment& seg : segments) seg = MapSegment(m, seg);
            WriteSegments(shadow[k], segments);
        }
        MoveShadowSideEnds(m);
        if (f == kEdgeOffsetShadow) {
            // Has to follow PaintShadowColor, which sets the fill colour copied here and clears
            // the stroke.
            ApplyEdgeOffsetStyle(gShadow.shadowCopy);
            const float e = s.shadowEdgeOffset;
            // The matrix is the identity for this function, so the box is widened directly: a left
            // edge at 10 with an offset of 3 goes to 7.
            gShadow.boxCorners[0] = {b.left - e, b.top + e};
            gShadow.boxCorners[1] = {b.right + e, b.top + e};
            gShadow.boxCorners[2] = {b.right + e, b.bottom - e};
            gShadow.boxCorners[3] = {b.left - e, b.bottom - e};
        } else {
            for (RealPoint& corner : gShadow.boxCorners) corner = Map(m, corner);
        }
    });
}

// The faces go directly above the shadow copy, which itself lies below the front, so the stack is
// front, sides, shadow. Each face starts flat, with its far edge on its near edge, until
// MoveShadowSideEnds spreads it.
int32_t BuildShadowSides() {
    return CatchErrors([] {
        RaiseIfError(sAIArt->NewArt(hostsdk::kGroupArt, hostsdk::kPlaceAbove, gShadow.shadowCopy, &gShadow.sideGroup));
        for (ArtHandle path : PathsInside(gShadow.frontGroup)) {
            hostsdk::PathStyle style{};
            RaiseIfError(sAIPathStyle->GetPathStyle(path, &style));
            const std::vector<PathSegment> a = SegmentsOf(path);
            for (size_t i = 0; i < a.size(); ++i) {
                const PathSegment& from = a[i];
                // The index wraps, so the last anchor joins the first: with 4 anchors, segment 3
                // runs from anchor 3 to anchor 0.
                const PathSegment& to = a[(i + 1) % a.size()];
                hostsdk::RealBezier rest{from.p, from.out, to.in, to.p};
                // A segment is straight when both handles sit on their anchors; one face then
                // suffices.
                const bool straight = from.out.h == from.p.h && from.out.v == from.p.v && to.in.h == to.p.h &&
                                      to.in.v == to.p.v;
                for (int32_t k = straight ? 1 : kCurvePieces; k >= 1; --k) {
                    hostsdk::RealBezier q = rest, next = rest;
                    // Cutting 1/k off the remainder gives equal parameter steps: 1/5 of the whole,
                    // then 1/4 of the remaining 4/5, which is again 1/5, and so on. The last
                    // piece, k = 1, is the remainder itself and needs no division.
                    if (k > 1) RaiseIfError(sAIRealBezier->DivideBezier(&rest, 1.0f / k, &q, &next));
                    rest = next;
                    const std::vector<PathSegment> face = {
                        {q.p0, q.p0, q.p1, 0}, {q.p3, q.p2, q.p3, 0}, {q.p3, q.p3, q.p2, 0}, {q.p0, q.p1, q.p0, 0}};
                    ArtHandle side = nullptr;
                    RaiseIfError(sAIArt->NewArt(hostsdk::kPathArt, hostsdk::kPlaceInsideOnTop, gShadow.sideGroup,
                                                &side));
                    RaiseIfError(sAIPathStyle->SetPathStyle(side, &style));
                    WriteSegments(side, face);
                    RaiseIfError(sAIPath->SetPathClosed(side, true));
                }
            }
        }
    });
}

// ---- The commands -----------------------------------------------------------------------------

int32_t DeselectPluginArtInternals() {
    return CatchErrors([] {
        for (hostsdk::ArtHandle art : SelectedArt())
            if (InsidePluginArt(art)) RaiseIfError(sAIArt->SetArtUserAttr(art, hostsdk::kArtSelected, 0));
    });
}

// Disposes the selected art that carries the tag; a tagged group is dissolved, so its untagged
// members survive. When nothing was disposed, the user sees the caution and the run ends as
// cancelled.
int32_t RemoveTaggedArt(const char* tag, int32_t caution) {
    const int32_t code = CatchErrors([&] {
        int32_t disposed = 0;
        for (hostsdk::ArtHandle art : SelectedArt()) {
            // The list was taken before the loop, so an entry may have gone with art disposed
            // earlier and must be checked again.
            if (!sAIArt->ValidArt(art) || !ArtHasTag(art, tag)) continue;
            if (ArtTypeOf(art) == hostsdk::kGroupArt) {
                // The first child is read afresh because each move takes it out of the group.
                // Placing each one directly above the group keeps their order: A, B, C end up as
                // A, B, C with the group beneath. Tagged members are handled by their own entries
                // in the list.
                for (hostsdk::ArtHandle child = FirstChildOf(art); child != nullptr; child = FirstChildOf(art))
                    RaiseIfError(sAIArt->ReorderArt(child, hostsdk::kPlaceAbove, art));
            }
            RaiseIfError(sAIArt->DisposeArt(art));
            ++disposed;
        }
        if (disposed == 0) {
            ShowCaution(caution);
            // Raising the cancel code takes the common failure path without a second message after
            // the caution.
            RaiseIfError(UserCanceled);
        }
        RaiseIfError(NotifySelectionChanged());
    });
    if (code != 0) {
        ReportUnlessCanceled(code);
        // Takes back the changes made before the failure, so a removal is not left half done.
        sAIUndo->UndoChanges();
    }
    return code;
}

int32_t ShadowCommand() {
    if (!HaveDialogs()) return ShowNotAvailable();
    gShadow = ShadowWork{};
    const int32_t code = CatchErrors([] {
        DeselectParentlessArt();
        RaiseIfError(DeselectPluginArtInternals());
        if (SelectedArt().empty()) {
            ShowCaution(kNothingSelectedCaution);
            RaiseIfError(UserCanceled);
        }
        const std::vector<ArtHandle> objects = SelectedObjects();
        gShadow.sourceGroup = GroupObjects(objects);
        // A copy of every object not inside another listed one, directly above it.
        for (ArtHandle art : objects) {
            if (!Valid(art) || HasAncestorIn(art, objects)) continue;
            ArtHandle copy = nullptr;
            RaiseIfError(sAIArt->DuplicateArt(art, hostsdk::kPlaceAbove, art, &copy));
            // The copies stay as the visible artwork, while the originals are consumed to make the
            // shadow. Deselecting the copies keeps the selection-based steps below off them.
            SelectTree(copy, false);
            gShadow.artCopies.push_back(copy);
        }
        RaiseIfError(ExpandSelectionToPlainArt(1));
        RaiseIfError(DeleteUnpaintedPaths());
        RaiseIfError(CheckSelectionConvertible(0));
        RaiseIfError(SplitFillStrokeAndFlattenClipGroups(1, ClippedStrokes::kOutlined));
        // Repeated after the steps that work on the selection, so that a copy or the result group
        // which ended up selected does not go into the next one.
        DeselectWorkingArt();
        // Counted again because the preparation may have removed everything, for instance when all
        // selected paths were unpainted.
        if (CountSelectedPaths() < 1) {
            ShowCaution(kNothingSelectedCaution);
            RaiseIfError(UserCanceled);
        }
        // Strokes become shapes before the union, so their width counts in the shadow's outline.
        RaiseIfError(OutlineSelectedStrokes());
        DeselectWorkingArt();
        RaiseIfError(UniteSelection());
        DeselectWorkingArt();
        // If the union leaves no objects, GroupObjects raises an error here.
        gShadow.frontGroup = GroupObjects(SelectedObjects());
        RaiseIfError(sAIArt->DuplicateArt(gShadow.frontGroup, hostsdk::kPlaceBelow, gShadow.frontGroup,
                                          &gShadow.shadowCopy));
        // The bounds are those of the united front shape. They feed ShadowMatrixFor and the
        // preview box, so they must be known before the dialog opens, as must the side faces.
        RaiseIfError(sAIArt->GetArtBounds(gShadow.frontGroup, &gShadow.artBounds));
        RaiseIfError(BuildShadowSides());
        RaiseIfError(DeselectAll());

        // Cancel comes back as a nonzero code and raises, which skips FinishShadow and leads to
        // the undo below.
        RaiseIfError(RunShadowDialog());

        FinishShadow();
        RaiseIfError(NotifySelectionChanged());
    });
    // The handles are dropped before the undo, as the art they name may not exist afterwards.
    gShadow = ShadowWork{};
    if (code != 0) {
        ReportUnlessCanceled(code);
        sAIUndo->UndoChanges();
    }
    return code;
}

int32_t ShadowRemoveCommand() { return RemoveTaggedArt(kShadowTag, kNothingToRemoveCaution); }

}  // namespace plexant
