// The document side's suites over the current document: clip groups, the
// expansion of plug-in, symbol and text art, the document's page and units,
// undo per message, the action manager and the host's cancel test.
#include <string_view>
#include <vector>

#include "host/document/art_handles.h"
#include "host/document/document.h"
#include "host/geometry/room.h"
#include "host/runtime/host_state.h"
#include "room.h"

namespace standin {
namespace {

using hostsdk::HostError;
using hostsdk::kBadParameterError;
using hostsdk::kNoError;
using detail::FindArt;
using detail::ReadArt;
using detail::ToHandle;
using detail::ToId;

// Answers suite calls by reading or editing the current document and reporting bad arguments as
// host errors. Functions with an output clear it first, so a failed call hands back null, zero or
// false rather than a leftover. Results go out as handles, while the work inside is done on ids
// and Art pointers. What belongs to no drawing (the undo flag, the cancel count, the played
// actions) sits in one shared state behind Side(). BeginTransaction has to run before either undo
// path will touch the document. The constant tables near the end gather the functions into the
// records that the detail accessors return.
struct DocumentSideState {
    bool undoable = false;         // the current message's changes can be undone
    int cancelAt = 0;              // query count from which cancel is answered; 0 never
    int cancelQueries = 0;
    std::vector<std::string> actions;
};
// Built on first use and kept for the life of the process. A reset assigns over it, so references
// to it stay valid while their contents change.
DocumentSideState& Side() {
    static DocumentSideState state;
    return state;
}

// ---- Group suite ---------------------------------------------------------------------------

HostError GetGroupClipped(hostsdk::ArtHandle group, bool* clipped) {
    if (clipped) *clipped = false;
    STANDIN_ENTER("AI Group Suite.GetGroupClipped");
    const Art* a = ReadArt(group);
    if (a == nullptr || a->type != ArtType::Group || clipped == nullptr) return kBadParameterError;
    *clipped = a->clipGroup;
    return kNoError;
}

// A group with ownsLayer set is refused here, although GetGroupClipped answers for it.
HostError SetGroupClipped(hostsdk::ArtHandle group, bool clipped) {
    STANDIN_ENTER("AI Group Suite.SetGroupClipped");
    Art* a = FindArt(group);
    if (a == nullptr || a->type != ArtType::Group || a->ownsLayer != 0) return kBadParameterError;
    a->clipGroup = clipped;
    return kNoError;
}

// ---- Expansion: plug-in and symbol art, art styles, text -----------------------------------

// A plain group above the art holding copies of what it contains.
ArtId GroupOfContent(ArtId id) {
    Document& doc = CurrentDocument();
    // The new group becomes a sibling of the art, whose own content is left alone; disposing of
    // the source is up to the caller.
    const ArtId group = doc.NewArtAt(ArtType::Group, Document::Place::Above, id);
    if (group == 0) return 0;
    // Each copy goes below the one before it, so the group keeps the order in which Children lists
    // them.
    for (ArtId child : doc.Children(id)) doc.DuplicateArt(child, Document::Place::InsideOnBottom, group);
    return group;
}

// Replaces the art by a group of its content. The group is not returned, and the handle passed in
// no longer stands for art in the document after a successful expansion. The value of steps
// matters only in that a negative one is refused.
HostError Expand(hostsdk::ArtHandle art, int32_t flags, int32_t steps) {
    STANDIN_ENTER("AI Expand Suite.Expand");
    const Art* a = ReadArt(art);
    if (a == nullptr || a->ownsLayer != 0 || steps < 0) return kBadParameterError;
    const bool wanted =
        (a->type == ArtType::Plugin && (flags & hostsdk::kExpandPluginArt)) ||
        (a->type == ArtType::Symbol && (flags & hostsdk::kExpandSymbolInstances)) ||
        ((a->type == ArtType::Text || a->type == ArtType::LegacyText) && (flags & hostsdk::kExpandTextFrames));
    // Art whose type has no matching flag is left as it is and counts as success: a symbol with
    // only kExpandPluginArt set returns kNoError unchanged.
    if (!wanted) return kNoError;
    // The copies must be made before the disposal, since they are read from the art that goes. If
    // no group can be made, the art stays.
    if (GroupOfContent(ToId(art)) == 0) return kBadParameterError;
    CurrentDocument().DisposeArt(ToId(art));
    return kNoError;
}

// For valid art the call succeeds with a null style, so a caller has to take null as an answer and
// not as a failure.
HostError GetArtStyle(hostsdk::ArtHandle art, hostsdk::ArtStyleHandle* style) {
    if (style) *style = nullptr;
    STANDIN_ENTER("AI Art Style Suite.GetArtStyle");
    // The document keeps no appearances beyond the plain path style.
    if (ReadArt(art) == nullptr || style == nullptr) return kBadParameterError;
    return kNoError;
}

// Checks the handle and changes nothing, since there is no appearance to turn into art.
HostError ExpandArtStyle(hostsdk::ArtHandle art) {
    STANDIN_ENTER("AI Art Style Suite.ExpandArtStyle");
    return ReadArt(art) == nullptr ? kBadParameterError : kNoError;
}

// Plug-in art is edited through, and draws, its own content.
HostError PluginPart(const char* name, hostsdk::ArtHandle art, hostsdk::ArtHandle* part) {
    if (part) *part = nullptr;
    // The name is passed in so that the shared body is entered under the suite function that was
    // called.
    STANDIN_ENTER(name);
    const Art* a = ReadArt(art);
    if (a == nullptr || a->type != ArtType::Plugin || part == nullptr) return kBadParameterError;
    *part = art;
    return kNoError;
}
HostError GetPluginArtEditArt(hostsdk::ArtHandle art, hostsdk::ArtHandle* editArt) {
    return PluginPart("AI Plugin Group Suite.GetPluginArtEditArt", art, editArt);
}
HostError GetPluginArtResultArt(hostsdk::ArtHandle art, hostsdk::ArtHandle* resultArt) {
    return PluginPart("AI Plugin Group Suite.GetPluginArtResultArt", art, resultArt);
}

// Unlike Expand, this leaves the instance in the document, beneath the new group that is returned.
HostError BreakLinkToSymbol(hostsdk::ArtHandle instance, hostsdk::ArtHandle* result) {
    if (result) *result = nullptr;
    STANDIN_ENTER("AI Symbol Suite.BreakLinkToSymbol");
    const Art* a = ReadArt(instance);
    if (a == nullptr || a->type != ArtType::Symbol || result == nullptr) return kBadParameterError;
    const ArtId group = GroupOfContent(ToId(instance));
    if (group == 0) return kBadParameterError;
    *result = ToHandle(group);
    return kNoError;
}

// A text's outline: a group of the glyphs' outlines in reading order from
// the top of the group, each a path or, with holes or several parts, a
// compound path, painted as its span is (its style, and its paint's opacity
// under the group's, the text's own).
HostError CreateOutline(hostsdk::ArtHandle textFrame, hostsdk::ArtHandle* outline) {
    if (outline) *outline = nullptr;
    STANDIN_ENTER("AI Text Frame Suite.CreateOutline");
    const Art* a = ReadArt(textFrame);
    if (a == nullptr || a->type != ArtType::Text || outline == nullptr) return kBadParameterError;
    Document& doc = CurrentDocument();
    // The glyphs, each run's style and the opacity are copied out before any art is added, so
    // nothing below depends on the text's Art pointer or on a run's style pointer while the
    // document changes.
    const std::vector<GlyphContours> glyphs = a->leaf.get().glyphs;
    struct Painted {
        size_t first, last;
        PathStyle style;
        double opacity;
    };
    std::vector<Painted> runs;
    for (const GlyphRun& run : GlyphRuns(*a)) runs.push_back(Painted{run.first, run.last, *run.style, run.opacity});
    const double opacity = a->opacity;
    // The outline goes above the text frame, which itself stays in the document.
    const ArtId group = doc.NewArtAt(ArtType::Group, Document::Place::Above, ToId(textFrame));
    if (group == 0) return kBadParameterError;
    doc.GetArt(group)->opacity = opacity;
    for (const Painted& run : runs) {
        // A run covers first up to but not including last: 0 and 3 mean glyphs 0, 1 and 2.
        for (size_t g = run.first; g < run.last; ++g) {
            ArtId parent = group;
            // The number of contours decides the shape: an "O" with two becomes a compound path
            // holding two paths, a glyph with one becomes a path directly in the group, and a
            // glyph with none, such as a space, adds nothing.
            if (glyphs[g].size() > 1) {
                parent = doc.NewArtAt(ArtType::CompoundPath, Document::Place::InsideOnBottom, group);
                Art* compound = doc.GetArt(parent);
                compound->style = run.style;
                compound->opacity = run.opacity;
            }
            for (const std::vector<Segment>& contour : glyphs[g]) {
                Art* path = doc.GetArt(doc.NewArtAt(ArtType::Path, Document::Place::InsideOnBottom, parent));
                path->segments = contour;
                path->closed = true;
                path->style = run.style;
                // The run's opacity is set at one level only. A compound path already carries it,
                // and setting 0.5 on its paths as well would show them at 0.25.
                if (parent == group) path->opacity = run.opacity;
            }
        }
    }
    *outline = ToHandle(group);
    return kNoError;
}

HostError ConvertToNative(hostsdk::ArtHandle legacyText, hostsdk::ArtHandle* textFrame) {
    if (textFrame) *textFrame = nullptr;
    STANDIN_ENTER("AI Legacy Text Conversion Suite.ConvertToNative");
    const Art* a = ReadArt(legacyText);
    if (a == nullptr || a->type != ArtType::LegacyText || textFrame == nullptr) return kBadParameterError;
    Document& doc = CurrentDocument();
    // Works on a copy and disposes of the original last, so a failed copy leaves the legacy text
    // in place. The caller must go on with the returned handle, as the old one's art is gone.
    const ArtId frame = doc.DuplicateArt(ToId(legacyText), Document::Place::Above, ToId(legacyText));
    if (frame == 0) return kBadParameterError;
    doc.GetArt(frame)->type = ArtType::Text;
    doc.DisposeArt(ToId(legacyText));
    *textFrame = ToHandle(frame);
    return kNoError;
}

// ---- Document and Undo suites ---------------------------------------------------------------

HostError GetDocumentPageSize(hostsdk::RealPoint* size) {
    if (size) *size = hostsdk::RealPoint{};
    STANDIN_ENTER("AI Document Suite.GetDocumentPageSize");
    if (size == nullptr) return kBadParameterError;
    const Document& doc = CurrentDocument();
    *size = hostsdk::RealPoint{static_cast<float>(doc.width), static_cast<float>(doc.height)};
    return kNoError;
}

HostError RedrawDocument() {
    STANDIN_ENTER("AI Document Suite.RedrawDocument");
    return kNoError;
}

HostError GetDocumentRulerUnits(int16_t* units) {
    if (units) *units = 0;
    STANDIN_ENTER("AI Document Suite.GetDocumentRulerUnits");
    if (units == nullptr) return kBadParameterError;
    *units = CurrentDocument().rulerUnits;  // the drawing's, as it was read, or as set since
    return kNoError;
}

HostError SetDocumentRulerUnits(int16_t units) {
    STANDIN_ENTER("AI Document Suite.SetDocumentRulerUnits");
    // Both ends of the range are allowed; a refused value leaves the earlier units in force.
    if (units < 0 || units > hostsdk::kLastRulerUnits) return kBadParameterError;
    CurrentDocument().rulerUnits = units;
    return kNoError;
}

HostError GetDocumentColorModel(int16_t* model) {
    if (model) *model = 0;
    STANDIN_ENTER("AI Document Suite.GetDocumentColorModel");
    if (model == nullptr) return kBadParameterError;
    *model = static_cast<int16_t>(CurrentDocument().colorModel);
    return kNoError;
}

HostError SetDocumentColorModel(int16_t model) {
    STANDIN_ENTER("AI Document Suite.SetDocumentColorModel");
    // The check comes before the cast, so a number outside the range from gray to CMYK never
    // reaches colorModel.
    if (model < hostsdk::kDocumentGrayModel || model > hostsdk::kDocumentCMYKModel) return kBadParameterError;
    CurrentDocument().colorModel = static_cast<ColorModel>(model);
    return kNoError;
}

HostError UndoChanges() {
    STANDIN_ENTER("AI Undo Suite.UndoChanges");
    // Without a begun transaction the document's Undo() is not even tried. The flag stays set
    // afterwards, so a further call is decided by Undo() itself.
    if (!Side().undoable || !CurrentDocument().Undo()) return hostsdk::kNothingToUndoError;
    return kNoError;
}

// The texts are checked for null and not kept.
HostError SetUndoText(const char* undoText, const char* redoText) {
    STANDIN_ENTER("AI Undo Suite.SetUndoText");
    return undoText == nullptr || redoText == nullptr ? kBadParameterError : kNoError;
}

// ---- Action Manager ---------------------------------------------------------------------------

HostError PlayActionEvent(const char* eventName, int32_t dialogMode, const hostsdk::ActionParameters* parameters) {
    STANDIN_ENTER("AI Action Manager Suite.PlayActionEvent");
    // Null parameters are allowed; when given, their count must be 0 to 8 before they are passed
    // on.
    if (eventName == nullptr || (parameters != nullptr && (parameters->count < 0 || parameters->count > 8))) {
        return kBadParameterError;
    }
    (void)dialogMode;
    // Recorded before the name is looked at, so PlayedActions() also lists actions that then
    // answer kActionNotFoundError, but not calls refused above.
    Side().actions.emplace_back(eventName);
    if (std::string_view(eventName) == detail::kOffsetActionName) return detail::PlayOffsetAction(parameters);
    return hostsdk::kActionNotFoundError;
}

constexpr hostsdk::AIUndoSuite kUndoSuite{UndoChanges, SetUndoText};
// The entries are matched by position, so their order must follow the suite's declaration.
// Swapping two of the same signature, such as the getters for ruler units and color model, would
// still compile.
constexpr hostsdk::AIDocumentSuite kDocumentSuite{GetDocumentPageSize,           RedrawDocument,
                                                  GetDocumentRulerUnits,         SetDocumentRulerUnits,
                                                  GetDocumentColorModel,         SetDocumentColorModel,
                                                  detail::GetDocumentFileSpec,   detail::GetDocumentFileFormat,
                                                  detail::SetDocumentFileFormat, detail::WriteDocument};
constexpr hostsdk::AIGroupSuite kGroupSuite{GetGroupClipped, SetGroupClipped};
constexpr hostsdk::AIExpandSuite kExpandSuite{Expand};
constexpr hostsdk::AIArtStyleSuite kArtStyleSuite{GetArtStyle, ExpandArtStyle};
constexpr hostsdk::AIPluginGroupSuite kPluginGroupSuite{GetPluginArtEditArt, GetPluginArtResultArt};
constexpr hostsdk::AISymbolSuite kSymbolSuite{BreakLinkToSymbol};
constexpr hostsdk::AITextFrameSuite kTextFrameSuite{CreateOutline};
constexpr hostsdk::AILegacyTextConversionSuite kLegacyTextSuite{ConvertToNative};
constexpr hostsdk::AIActionManagerSuite kActionManagerSuite{PlayActionEvent};

}  // namespace

namespace detail {
// These records are constants that live as long as the process, so the pointers survive a reset
// and are not the caller's to free.
const hostsdk::AIUndoSuite* UndoSuiteRecord() { return &kUndoSuite; }
const hostsdk::AIDocumentSuite* DocumentSuiteRecord() { return &kDocumentSuite; }
const hostsdk::AIGroupSuite* GroupSuiteRecord() { return &kGroupSuite; }
const hostsdk::AIExpandSuite* ExpandSuiteRecord() { return &kExpandSuite; }
const hostsdk::AIArtStyleSuite* ArtStyleSuiteRecord() { return &kArtStyleSuite; }
const hostsdk::AIPluginGroupSuite* PluginGroupSuiteRecord() { return &kPluginGroupSuite; }
const hostsdk::AISymbolSuite* SymbolSuiteRecord() { return &kSymbolSuite; }
const hostsdk::AITextFrameSuite* TextFrameSuiteRecord() { return &kTextFrameSuite; }
const hostsdk::AILegacyTextConversionSuite* LegacyTextSuiteRecord() { return &kLegacyTextSuite; }
const hostsdk::AIActionManagerSuite* ActionManagerSuiteRecord() { return &kActionManagerSuite; }

bool UserCancelRequested() {
    STANDIN_COUNT("AI User Suite.CancelRequested");
    DocumentSideState& side = Side();
    // Queries are counted even when no cancel is set, because SetUserCancelAfter counts on from
    // this number.
    ++side.cancelQueries;
    // Once reached, cancel keeps being answered: with cancelAt 3, queries 1 and 2 give false, and
    // 3, 4 and later give true until the setting changes.
    return side.cancelAt != 0 && side.cancelQueries >= side.cancelAt;
}

// OpenDocument runs this too, so a cancel set before a document is opened is lost, as are the
// actions recorded so far.
void ResetDocumentSideState() { Side() = DocumentSideState{}; }
}  // namespace detail

void SetUserCancelAfter(int queries) {
    DocumentSideState& side = Side();
    // Counted from now: after 5 queries, a value of 2 sets cancelAt to 7, so the sixth query
    // passes and the seventh cancels. Zero or less turns cancelling off.
    side.cancelAt = queries <= 0 ? 0 : side.cancelQueries + queries;
}

// Call this before a message's changes are made, so that the undo step begun here covers them.
void BeginTransaction() {
    CurrentDocument().BeginUndo();
    Side().undoable = true;
}

bool UndoLastMessage() {
    if (!Side().undoable) return false;
    // Cleared before undoing, so a second call returns false instead of reaching back into an
    // earlier message.
    Side().undoable = false;
    return CurrentDocument().Undo();
}

// Refers to the live list, which grows with PlayActionEvent and is emptied by a reset; copy it to
// keep it.
const std::vector<std::string>& PlayedActions() { return Side().actions; }

}  // namespace standin
