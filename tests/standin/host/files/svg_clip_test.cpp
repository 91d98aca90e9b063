// Clip paths read as the host's clip groups: the clipped art inside a
// clipped group, the clipping path unpainted on top with its clip flag; a
// clipped logo as Inkscape exports one, and a table of clip paths (user
// space and bounding-box units, transforms, several shapes, clip-rule, a
// clip path clipped itself, on groups, uses and layers), each drawn by the
// host as librsvg draws the file, or, where librsvg leaves a clip path's
// own clip path out, as it draws what SVG says the file is.
#include <gtest/gtest.h>

#include <string>

#include "host/document/document.h"
#include "host/files/room.h"
#include "standin/host/files/svg_oracle.h"
#include "standin/host/host_fixture.h"

namespace {

using standin::ArtId;
using standin::ArtType;
using standin::CurrentDocument;
using svg_oracle::RsvgPicture;

class SvgClip : public svg_oracle::OracleTest {
protected:
    void ExpectLikeLibrsvg(const std::string& file, int width, int height) {
        ExpectDrawnAs(RsvgPicture(file, width, height), "librsvg");
    }
};

// Every clip group of the document: its clipping path is its top child,
// unpainted with the clip flag, and no other art of it clips.
int CheckedClipGroups(const standin::Document& doc) {
    int groups = 0;
    for (const ArtId id : doc.AllArt()) {
        const standin::Art* art = doc.GetArt(id);
        if (art->type == ArtType::Group && art->clipGroup) {
            ++groups;
            const ArtId top = doc.FirstChild(id);
            const standin::Art* clip = doc.GetArt(top);
            EXPECT_TRUE(clip != nullptr && (clip->type == ArtType::Path || clip->type == ArtType::CompoundPath));
            if (clip == nullptr) continue;
            EXPECT_TRUE(clip->style->clip);
            EXPECT_FALSE(clip->style->fill);
            EXPECT_FALSE(clip->style->stroke);
            for (ArtId other = doc.NextSibling(top); other != 0; other = doc.NextSibling(other))
                EXPECT_FALSE(doc.GetArt(other)->type == ArtType::Path && doc.GetArt(other)->style->clip);
        }
    }
    return groups;
}

TEST_F(SvgClip, AClippedLogoIsAClipGroup) {
    const std::string file = OpenQuietly("logo", R"~(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<svg width="80mm" height="60mm" viewBox="0 0 80 60" version="1.1" id="svg5"
   xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape"
   xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd"
   xmlns="http://www.w3.org/2000/svg" xmlns:svg="http://www.w3.org/2000/svg">
  <defs id="defs2">
    <clipPath clipPathUnits="userSpaceOnUse" id="clipPath1">
      <circle style="fill:#000000;stroke:none" id="circle1" cx="40" cy="30" r="25"/>
    </clipPath>
  </defs>
  <g inkscape:label="Logo" inkscape:groupmode="layer" id="layer1">
    <g id="g1" clip-path="url(#clipPath1)">
      <rect style="fill:#e30613" id="rect1" width="40" height="60" x="0" y="0"/>
      <rect style="fill:#009fe3" id="rect2" width="40" height="60" x="40" y="0"/>
      <path style="fill:none;stroke:#ffffff;stroke-width:4" d="M 10,50 70,10" id="path1"/>
    </g>
  </g>
</svg>
)~");
    const standin::Document& doc = CurrentDocument();
    EXPECT_EQ(CheckedClipGroups(doc), 1);
    // The clipping path keeps the circle's own curves: its bounds are the circle's.
    for (const ArtId id : doc.AllArt()) {
        const standin::Art* art = doc.GetArt(id);
        if (art->type != ArtType::Path || !art->style->clip) continue;
        const standin::Bounds b = doc.ArtBounds(id);
        const double mm = 72 / 25.4;
        EXPECT_NEAR(b.left, 15 * mm, 1e-6);
        EXPECT_NEAR(b.right, 65 * mm, 1e-6);
        EXPECT_NEAR(b.top - b.bottom, 50 * mm, 1e-6);
    }
    ExpectLikeLibrsvg(file, 320, 240);
}

// `n` clip paths, each clipped by the next and each of two rectangles, one
// of them `moved` to the right, both clipped by the next (`fan`): the
// intersection of the last with all that lie before it.
std::string ClipChain(int n, double moved, bool fan) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        const std::string next = i + 1 < n ? " clip-path='url(#c" + std::to_string(i + 1) + ")'" : std::string();
        const std::string x = std::to_string(i * moved);
        s += "<clipPath id='c" + std::to_string(i) + "'" + (fan ? "" : next) + "><rect x='" + x +
             "' width='50' height='50'" + (fan ? next : "") + "/>" +
             (fan ? "<rect x='" + std::to_string(i * moved + 1) + "' width='50' height='50'" + next + "/>" : "") +
             "</clipPath>";
    }
    return s;
}

TEST_F(SvgClip, ClipPathsAsLibrsvgDrawsThem) {
    const struct {
        std::string body;
        int groups;                     // clip groups made
        const char* drawnAs = nullptr;  // what librsvg draws as SVG has the body drawn, where it differs
    } rows[] = {
        // Bounding-box units: the left half of the element's box.
        {"<clipPath id='c' clipPathUnits='objectBoundingBox'><rect width='0.5' height='1'/></clipPath>"
         "<rect x='10' y='10' width='80' height='40' fill='#f00' clip-path='url(#c)'/>",
         1},
        // Bounding-box units on a turned group: the box of its content in its
        // own user space, an image's by its rectangle (under the one painted
        // over it). librsvg takes a larger box, Inkscape draws nothing: drawn
        // as the clip path's part of the rectangle.
        {"<clipPath id='c' clipPathUnits='objectBoundingBox'><rect x='0.1' y='0.2' width='0.3' height='0.6'/>"
         "</clipPath><g transform='rotate(30 50 30)' clip-path='url(#c)'><image x='20' y='10' width='60' height='40' "
         "href='data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEklEQVR4nGP4z8DAAMIM/4EAAB/"
         "uBfsL2WiLAAAAAElFTkSuQmCC'/><rect x='20' y='10' width='60' height='40' fill='#f00'/></g>",
         1, "<g transform='rotate(30 50 30)'><rect x='26' y='18' width='18' height='24' fill='#f00'/></g>"},
        // A transform on the clip path, and on its shape.
        {"<clipPath id='c' transform='translate(50 0) rotate(30)'><rect width='30' height='30' "
         "transform='scale(1 1.5)'/></clipPath><rect width='100' height='60' fill='#00f' clip-path='url(#c)'/>",
         1},
        // Several shapes: their union.
        {"<clipPath id='c'><circle cx='25' cy='30' r='20'/><rect x='40' y='20' width='50' height='20'/></clipPath>"
         "<rect width='100' height='60' fill='#0a0' clip-path='url(#c)'/>",
         1},
        // clip-rule: an even-odd ring.
        {"<clipPath id='c'><path clip-rule='evenodd' d='M10 10 H90 V50 H10 Z M30 20 H70 V40 H30 Z'/></clipPath>"
         "<rect width='100' height='60' fill='#f0f' clip-path='url(#c)'/>",
         1},
        // A clip path clipped itself: the intersection, which librsvg (and
        // Inkscape) leave out; drawn as the element in a group clipped by the other.
        {"<clipPath id='a'><circle cx='50' cy='30' r='28'/></clipPath>"
         "<clipPath id='c' clip-path='url(#a)'><rect x='10' y='0' width='50' height='60'/></clipPath>"
         "<rect width='100' height='60' fill='#fa0' clip-path='url(#c)'/>",
         1,
         "<clipPath id='a'><circle cx='50' cy='30' r='28'/></clipPath>"
         "<clipPath id='c'><rect x='10' y='0' width='50' height='60'/></clipPath>"
         "<g clip-path='url(#a)'><rect width='100' height='60' fill='#fa0' clip-path='url(#c)'/></g>"},
        // A clip path's shape clipped by its own clip path, which librsvg
        // leaves out too: drawn as the element twice, each time clipped by one shape.
        {"<clipPath id='a'><circle cx='50' cy='30' r='28'/></clipPath>"
         "<clipPath id='c'><rect x='10' y='0' width='50' height='60' clip-path='url(#a)'/>"
         "<rect x='70' y='10' width='25' height='40'/></clipPath>"
         "<rect width='100' height='60' fill='#fa0' clip-path='url(#c)'/>",
         1,
         "<clipPath id='a'><circle cx='50' cy='30' r='28'/></clipPath>"
         "<clipPath id='r1'><rect x='10' y='0' width='50' height='60'/></clipPath>"
         "<clipPath id='r2'><rect x='70' y='10' width='25' height='40'/></clipPath>"
         "<g clip-path='url(#a)'><rect width='100' height='60' fill='#fa0' clip-path='url(#r1)'/></g>"
         "<rect width='100' height='60' fill='#fa0' clip-path='url(#r2)'/>"},
        // A clipped element inside a clipped group: nested clip groups.
        {"<clipPath id='a'><rect x='0' y='0' width='60' height='60'/></clipPath>"
         "<clipPath id='b'><circle cx='50' cy='30' r='25'/></clipPath>"
         "<g clip-path='url(#a)'><rect width='100' height='60' fill='#0ff' clip-path='url(#b)'/>"
         "<rect x='0' y='50' width='100' height='10' fill='#00f'/></g>",
         2},
        // On a <use>: the clip path in the use's user space, its x and y added.
        {"<defs><rect id='r' width='40' height='40' fill='#f00'/></defs>"
         "<clipPath id='c'><circle cx='20' cy='20' r='20'/></clipPath>"
         "<use href='#r' x='30' y='10' clip-path='url(#c)'/>",
         1},
        // Nothing of the art within the clip path: nothing drawn.
        {"<clipPath id='c'><rect x='200' width='10' height='10'/></clipPath>"
         "<rect width='100' height='60' fill='#f00' clip-path='url(#c)'/><rect width='10' height='10'/>",
         1},
        // A clip path of nothing: nothing drawn, no group made.
        {"<clipPath id='c'/><rect width='100' height='60' fill='#f00' clip-path='url(#c)'/>"
         "<rect width='10' height='10'/>",
         0},
        // A clip path that names nothing that exists: as if there were none.
        {"<rect width='50' height='30' fill='#f00' clip-path='url(#missing)'/>", 0},
        // A clip path's shapes with their own display and visibility.
        {"<clipPath id='c'><rect width='50' height='60' style='display:none'/><circle cx='50' cy='30' r='20'/>"
         "</clipPath><rect width='100' height='60' fill='#00f' clip-path='url(#c)'/>",
         1},
        // 200 clip paths in a chain, as deep as they nest: their intersection,
        // which librsvg leaves out; drawn as the element clipped by the last.
        {ClipChain(200, 0.1, false) + "<rect width='100' height='60' fill='#0a0' clip-path='url(#c0)'/>", 1,
         "<rect x='19.9' width='30.1' height='50' fill='#0a0'/>"},
        // 40 clip paths, each of two shapes both clipped by the next: each
        // piece the intersection of all that lie below it, drawn at once.
        {ClipChain(40, 0.5, true) + "<rect width='100' height='60' fill='#0a0' clip-path='url(#c0)'/>", 1,
         "<rect x='19.5' width='31.5' height='50' fill='#0a0'/>"},
        // A clipped layer, as a clipped group inside the layer.
        {"<clipPath id='c'><circle cx='50' cy='30' r='25'/></clipPath>"
         "<g inkscape:groupmode='layer' inkscape:label='L' clip-path='url(#c)'><rect width='100' height='60' "
         "fill='#0a0'/></g>",
         1},
    };
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.body);
        const std::string file = OpenQuietly(
            "row" + std::to_string(n++),
            std::string("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                        "xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape' width='100' height='60'>") +
                r.body + "</svg>");
        EXPECT_EQ(CheckedClipGroups(CurrentDocument()), r.groups);
        if (r.drawnAs == nullptr) {
            ExpectLikeLibrsvg(file, 200, 120);
        } else {
            const std::string equal = Write("row" + std::to_string(n) + "-as-svg-has-it",
                                            "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='60'>" +
                                                std::string(r.drawnAs) + "</svg>");
            ExpectDrawnAs(RsvgPicture(equal, 200, 120), "librsvg, of what SVG has the file draw");
        }
    }
}

}  // namespace
