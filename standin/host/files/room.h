// What the files room offers the rooms above it and the tests: SVG in and
// out, EPS, the current document opened and saved, and the document suites
// (undo, the action manager, the host's file formats).
#pragma once
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/document/document.h"
#include "hostsdk/hostsdk.h"

namespace standin {

// ---- SVG ---------------------------------------------------------------------

// Replaces `doc` with the SVG text's content; false with a message for people
// when the text cannot be taken (the document is then left empty). Style
// values it cannot read are left out, and `warning` says so in one line
// (empty when none was). A file may be gzip-compressed (.svgz); without a
// `warning` to fill, the file's reader writes it on standard error. The
// text is taken by value: a caller done with it moves it in, and the reader
// works in it rather than in a copy.
bool ReadSvg(std::string text, Document* doc, std::string* error, std::string* warning = nullptr);
bool ReadSvgFile(const std::string& path, Document* doc, std::string* error, std::string* warning = nullptr);
// The document as SVG; throws SvgWriteError, with a message for people, for
// a number the reader would refuse (beyond kMaxSvgNumber or not finite).
struct SvgWriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
std::string WriteSvg(const Document& doc);
// Writes to a temporary file beside `path` and renames it over `path`; false
// with the reason, `path` untouched, when the document cannot be written.
bool WriteSvgFile(const Document& doc, const std::string& path, std::string* error);

// ---- Gradients ------------------------------------------------------------------

// A gradient of the document (a PaintServer record) as a writer paints it.
struct GradientStop {
    double offset = 0;  // 0..1, never less than the stop's before
    double rgb[3] = {0, 0, 0};
    double opacity = 1;
};
struct Gradient {
    bool radial = false;
    // Linear: x1, y1, x2, y2; radial: the focal circle fx, fy, fr, then cx, cy, r; in the gradient's own space.
    double coords[6] = {0, 0, 0, 0, 0, 0};
    double matrix[6] = {1, 0, 0, 1, 0, 0};  // the gradient's own space to document points
    int spread = 0;                         // 0 pad, 1 reflect, 2 repeat
    std::vector<GradientStop> stops;
};
// False for a pattern, and for a gradient that paints one colour or none
// (fewer than two stops, a box of no area, a value it cannot read).
bool ReadGradient(const PaintServer& server, Gradient* gradient);

// ---- Replacing a file ----------------------------------------------------------

// Puts what `write` writes to the descriptor in place of `path`, whole or not
// at all: through a temporary beside it made afresh (never through a link or
// a file planted at its name), with the replaced file's mode, synced before
// the rename. `write` returns empty, or the message of what failed. False
// with a message that names `path` and the system's reason; `path` is then
// as it was and no temporary is left.
bool ReplaceFile(const std::string& path, const std::function<std::string(int fd)>& write, std::string* error);
// Writes all the bytes to the descriptor; false with the error number when it cannot.
bool WriteAll(int fd, const char* data, size_t size, int* errorNumber);

// ---- EPS ---------------------------------------------------------------------

// How the host writes EPS: with or without a DOS binary header and a TIFF
// preview behind the PostScript.
struct EpsOptions {
    bool tiffPreview = false;
    std::string title;  // the %%Title: line's text
};
// The document as an EPS file: every visible layer (printed or not) in paint
// order without hidden art, paths with their fill and stroke, spot colours
// declared in the header and painted as custom colours, %%BoundingBox the
// union of every written path's bounds (within its clip group's clipping
// paths), CR LF line ends; gradients as shadings, images with the image
// operator. `leftOut`, when given, names in one line what PostScript cannot
// print (masks, filters, markers, blend modes, transparency) and the images
// that cannot be read, each with the reason, empty when there was none.
std::string WriteEps(const Document& doc, const EpsOptions& options, std::string* leftOut = nullptr);
// The images whose linked files are not there (relative to the document at
// `documentPath`), counted and the first three named in one line ("1 linked
// image not found: photo.png"); empty when there are none.
std::string MissingImages(const Document& doc, const std::string& documentPath);
// A DOS binary EPS: the 30-byte header, the PostScript, then the metafile
// and the TIFF, each when not empty; checksum 0xFFFF.
std::string DosEpsFile(const std::string& postscript, const std::string& metafile, const std::string& tiff);
// An uncompressed TIFF of width x height pixels of one grey.
std::string GreyTiff(int width, int height, unsigned char grey);

// ---- Document -----------------------------------------------------------------

// The current document (see document.h: CurrentDocument()) replaced by an SVG
// file's content; false with a reason, the current document unchanged, when
// the file cannot be read.
bool OpenDocument(const std::string& path, std::string* error);
// Writes the current document as SVG (temporary file, then rename).
bool SaveDocument(const std::string& path, std::string* error);
// Selection as the user makes it: only art in visible, unlocked layers that
// is neither locked nor hidden. SelectLayer is false when no layer has the title.
void SelectAll();
void SelectNone();
bool SelectLayer(const std::string& title);

// The host's cancel test ("AI User Suite".CancelRequested): the nth query from
// now and every later one answer "cancel" (0: never, the default).
void SetUserCancelAfter(int queries);

// Undo. Every message the host sends begins a transaction: the document as it
// was then is kept. UndoLastMessage restores it (as the host's Undo command
// would); false when no message was sent since the reset or the last undo.
void BeginTransaction();
bool UndoLastMessage();
// The action names the Action Manager was asked to play, in order.
const std::vector<std::string>& PlayedActions();

}  // namespace standin

namespace standin::detail {

// The suite records this room serves, one getter per suite.
const hostsdk::AIUndoSuite* UndoSuiteRecord();
const hostsdk::AIDocumentSuite* DocumentSuiteRecord();
const hostsdk::AIGroupSuite* GroupSuiteRecord();
const hostsdk::AIExpandSuite* ExpandSuiteRecord();
const hostsdk::AIArtStyleSuite* ArtStyleSuiteRecord();
const hostsdk::AIPluginGroupSuite* PluginGroupSuiteRecord();
const hostsdk::AISymbolSuite* SymbolSuiteRecord();
const hostsdk::AITextFrameSuite* TextFrameSuiteRecord();
const hostsdk::AILegacyTextConversionSuite* LegacyTextSuiteRecord();
const hostsdk::AIActionManagerSuite* ActionManagerSuiteRecord();
const hostsdk::AIFileFormatSuite* FileFormatSuiteRecord();

// "AI Document Suite".GetDocumentFileSpec (document_control.cpp).
hostsdk::HostError GetDocumentFileSpec(hostsdk::PlatformFileSpec* file);
// The host's file formats and the document's writing in one of them (file_formats.cpp).
hostsdk::HostError GetDocumentFileFormat(hostsdk::FileFormatHandle* format);
hostsdk::HostError SetDocumentFileFormat(hostsdk::FileFormatHandle format);
hostsdk::HostError WriteDocument(const hostsdk::PlatformFileSpec* file, const char* fileFormatName, bool askForParms);
// The host's cancel test of "AI User Suite" (see SetUserCancelAfter).
bool UserCancelRequested();
// Forgets what the room keeps of the current document: the undo snapshot,
// the cancel script and the played actions (part of ResetHost and of
// OpenDocument, each after ResetDocumentState). The ruler units are the
// document's own (Document::rulerUnits), as its drawing gives them.
void ResetDocumentSideState();
// The most bytes ReadSvgFile reads from a file or unpacks from a .svgz
// (256 MB); tests lower it, 0 gives it back.
void SetSvgFileBound(size_t bytes);

}  // namespace standin::detail
