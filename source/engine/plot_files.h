// The spool of one pass and the plot output file, in the per-user folder
// <user data>/Orvento/Plexant/AI<host major>/<language>/, and the file dialogs
// the plug-in's commands ask for names with.
//
// The plot file is written under a temporary name beside its final one and
// renamed when complete, so that a failed or cancelled plot leaves nothing
// under the final name; the spool is deleted when its pass ends or fails.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace plexant {

constexpr const char* kSpoolFileName = "PlexantSpool.tmp";
constexpr const char* kRewrittenSpoolFileName = "PlexantSpool2.tmp";
constexpr size_t kSpoolFileBufferSize = 16384;  // bytes of the spool file's stdio buffer
constexpr const char* kPreviewSpoolFileName = "PlexantPreviewSpool.tmp";
constexpr const char* kDefaultPlotFileName = "PXCommand.dat";

// The full path of a file in the per-user folder, whose folders are created
// when missing; 0 or a code (a part of the path that is no folder or cannot
// be made is named).
int32_t SpoolFolderFile(const char* fileName, std::string* path);

// ---- Spool -----------------------------------------------------------------

int32_t OpenSpool();   // creates or empties the spool; on failure nothing is left open
int32_t CloseSpool();  // closes and deletes the spool when open; 0
// 0, or the FileWriteFailure of a short write (-1 when no spool is open).
int32_t WriteSpool(const void* bytes, int length);
// Writes out what the spool stream still buffers before any of it is sent:
// 0 when every byte written reached the file, else the FileErrorCode (a full
// disk). No sync: the spool is scratch, read back and deleted by this plot.
int32_t FinishSpool();
// fflush of a scratch file at path written through stdio; 0 or the
// FileWriteFailure.
int32_t FlushScratchFile(std::FILE* file, const char* path);
int32_t ReadSpool(void* buffer, int n, int* count);  // 0, or -1 when nothing was read
int32_t RewindSpool();
int32_t SpoolSize(int* size);  // the position stays at the end
// Makes another open stream and its path the spool.
void ReplaceSpool(std::FILE* stream, const char* path);

// ---- Plot output file ------------------------------------------------------------

// The preview spool in cut-preview mode, else a file the user names (UserCanceled
// when the user declines). 0 or a code (FileWriteFailure of the named file:
// a folder, a missing folder, a folder that may not be written); on failure
// nothing is left behind.
int32_t OpenPlotFile();
// Completes the plot file: closes it and gives it its final name. 0, or the
// FileWriteFailure when the data could not all be kept (the file is then removed).
int32_t ClosePlotFile();
// Abandons the plot file of a failed or cancelled plot: closed and removed,
// and a file of that name from before stays as it was.
void DiscardPlotFile();
int32_t WritePlotFile(int length, const void* bytes);  // 0, or FileWriteFailure on a short write

// ---- Helpers and dialogs -------------------------------------------------------

std::FILE* OpenFile(const char* path, const char* mode);

// The host's file dialogs; 1 when a name was chosen, else 0. The path is UTF-8.
int ChooseSaveFileNative(const char* title, const char* defaultName, char* path, size_t pathSize);
int ChooseOpenFile(const char* title, char* path, size_t pathSize);
int ChooseSaveFile(const char* title, const char* defaultName, char* path, size_t pathSize);

}  // namespace plexant
