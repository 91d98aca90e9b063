// "AI Transform Art Suite": an art and everything inside it moved through a
// matrix, every anchor and both handles of each path, text's glyphs, the
// place of text, images and the elements groups keep as read, and the user
// space of the markers, masks and filters art keeps; with the line-scaling
// flag the stroke widths are multiplied by the line scale.
#include "art_handles.h"
#include "room.h"

namespace standin {
namespace detail {
namespace {

using hostsdk::HostError;

Point Transformed(const hostsdk::RealMatrix& m, const Point& p) {
    return {m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
}

void TransformTree(Document& doc, ArtId id, const hostsdk::RealMatrix& m, float lineScale, int32_t flags) {
    Art* art = doc.GetArt(id);
    if (art == nullptr) return;
    if (art->type == ArtType::Path) {
        for (Segment& s : art->segments.edit()) {
            s.p = Transformed(m, s.p);
            s.in = Transformed(m, s.in);
            s.out = Transformed(m, s.out);
        }
    }
    if (art->type == ArtType::Text || art->type == ArtType::LegacyText || art->type == ArtType::Placed ||
        art->type == ArtType::Raster || art->type == ArtType::Mesh || !art->leaf.get().effects.empty() ||
        !art->leaf.get().opaque.empty()) {
        const double matrix[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
        TransformLeaf(art, matrix);
    }
    if ((art->type == ArtType::Path || art->type == ArtType::CompoundPath) && (flags & hostsdk::kTransformScaleLines))
        art->style.edit().strokeWidth *= lineScale;
    for (ArtId child = doc.FirstChild(id); child != 0; child = doc.NextSibling(child))
        TransformTree(doc, child, m, lineScale, flags);
}

HostError TransformArt(hostsdk::ArtHandle art, const hostsdk::RealMatrix* matrix, float lineScale, int32_t flags) {
    STANDIN_ENTER("AI Transform Art Suite.TransformArt");
    if (FindArt(art) == nullptr || matrix == nullptr) return hostsdk::kBadParameterError;
    if (flags & hostsdk::kTransformObjects) TransformTree(CurrentDocument(), ToId(art), *matrix, lineScale, flags);
    return hostsdk::kNoError;
}

constexpr hostsdk::AITransformArtSuite kTransformArtSuite{TransformArt};

}  // namespace

const hostsdk::AITransformArtSuite* TransformArtSuiteRecord() { return &kTransformArtSuite; }

}  // namespace detail
}  // namespace standin
