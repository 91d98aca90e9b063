// The host's file formats ("AI File Format Suite"), the document's own
// format, and writing the document in a named format ("AI Document Suite"):
// the host's own SVG, or EPS through the EPS writer. Writing never rebinds
// the document to the written file. PLEXHOST_EPS_PREVIEW=tiff makes the EPS
// writer add a DOS binary header with a TIFF preview.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/document/document.h"
#include "host/runtime/host_state.h"
#include "room.h"

namespace standin {
namespace {

using hostsdk::HostError;

constexpr const char* kFormats[] = {"Plexhost SVG", "Adobe Illustrator EPSF"};
constexpr int32_t kFormatCount = 2;
constexpr int kEpsFormat = 1;

hostsdk::FileFormatHandle HandleOf(int index) {
    return reinterpret_cast<hostsdk::FileFormatHandle>(static_cast<intptr_t>(index + 1));
}
// The index of a handle, or -1.
int IndexOf(hostsdk::FileFormatHandle format) {
    const intptr_t value = reinterpret_cast<intptr_t>(format) - 1;
    return value >= 0 && value < kFormatCount ? static_cast<int>(value) : -1;
}

HostError CountFileFormats(int32_t* count) {
    if (count != nullptr) *count = 0;
    STANDIN_ENTER("AI File Format Suite.CountFileFormats");
    if (count == nullptr) return hostsdk::kBadParameterError;
    *count = kFormatCount;
    return hostsdk::kNoError;
}

HostError GetNthFileFormat(int32_t n, hostsdk::FileFormatHandle* format) {
    if (format != nullptr) *format = nullptr;
    STANDIN_ENTER("AI File Format Suite.GetNthFileFormat");
    if (format == nullptr || n < 0 || n >= kFormatCount) return hostsdk::kBadParameterError;
    *format = HandleOf(n);
    return hostsdk::kNoError;
}

HostError GetFileFormatName(hostsdk::FileFormatHandle format, const char** name) {
    if (name != nullptr) *name = nullptr;
    STANDIN_ENTER("AI File Format Suite.GetFileFormatName");
    const int index = IndexOf(format);
    if (name == nullptr || index < 0) return hostsdk::kBadParameterError;
    *name = kFormats[index];
    return hostsdk::kNoError;
}

// Writes bytes in place of path, whole or not at all (ReplaceFile); what
// failed goes to standard error, as the host tells its user.
bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
    std::string error;
    const bool written = ReplaceFile(
        path,
        [&](int fd) -> std::string {
            int cause = 0;
            if (!WriteAll(fd, bytes.data(), bytes.size(), &cause))
                return "cannot write " + path + ": " + std::strerror(cause);
            return {};
        },
        &error);
    if (!written) std::fprintf(stderr, "plexhost: %s\n", error.c_str());
    return written;
}

constexpr hostsdk::AIFileFormatSuite kFileFormatSuite{CountFileFormats, GetNthFileFormat, GetFileFormatName};

}  // namespace

namespace detail {

const hostsdk::AIFileFormatSuite* FileFormatSuiteRecord() { return &kFileFormatSuite; }

HostError GetDocumentFileFormat(hostsdk::FileFormatHandle* format) {
    if (format != nullptr) *format = nullptr;
    STANDIN_ENTER("AI Document Suite.GetDocumentFileFormat");
    if (format == nullptr) return hostsdk::kBadParameterError;
    *format = HandleOf(CurrentDocument().fileFormat);
    return hostsdk::kNoError;
}

HostError SetDocumentFileFormat(hostsdk::FileFormatHandle format) {
    STANDIN_ENTER("AI Document Suite.SetDocumentFileFormat");
    const int index = IndexOf(format);
    if (index < 0) return hostsdk::kBadParameterError;
    CurrentDocument().fileFormat = index;
    return hostsdk::kNoError;
}

HostError WriteDocument(const hostsdk::PlatformFileSpec* file, const char* fileFormatName, bool askForParms) {
    STANDIN_ENTER("AI Document Suite.WriteDocument");
    (void)askForParms;  // the stand-in asks for nothing
    if (file == nullptr || fileFormatName == nullptr || file->path[0] == '\0') return hostsdk::kBadParameterError;
    int index = -1;
    for (int i = 0; i < kFormatCount; ++i) {
        if (std::strcmp(kFormats[i], fileFormatName) == 0) index = i;
    }
    if (index < 0) return hostsdk::kBadParameterError;
    const Document& doc = CurrentDocument();
    std::string bytes;
    if (index == kEpsFormat) {
        EpsOptions options;
        const char* preview = std::getenv("PLEXHOST_EPS_PREVIEW");
        options.tiffPreview = preview != nullptr && std::strcmp(preview, "tiff") == 0;
        options.title = doc.filePath.empty() ? "Untitled-1" : std::filesystem::path(doc.filePath).filename().string();
        std::string leftOut;
        bytes = WriteEps(doc, options, &leftOut);
        if (!leftOut.empty()) std::fprintf(stderr, "plexhost: EPS %s: %s\n", file->path, leftOut.c_str());
    } else {
        try {
            bytes = WriteSvg(doc);
        } catch (const SvgWriteError&) {
            return hostsdk::kBadParameterError;  // a document no file can hold
        }
    }
    return WriteFileAtomically(file->path, bytes) ? hostsdk::kNoError : hostsdk::kCantWriteFileError;
}

}  // namespace detail
}  // namespace standin
