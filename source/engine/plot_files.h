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
constexpr const char* kFirstCopyFileName = "PlexantFirstCopy.tmp";
constexpr size_t kSpoolFileBufferSize = 16384;  // bytes of the spool file's stdio buffer
constexpr const char* kPreviewSpoolFileName = "PlexantPreviewSpool.tmp";
constexpr const char* kDefaultPlotFileName = "PXCommand.dat";
constexpr const char* kSpoolLockFileName = "PlexantSpool.lock";

// The full path of a file in the per-user folder, whose folders are created
// when missing; 0 or a code (a part of the path that is no folder or cannot
// be made is named).
int32_t SpoolFolderFile(const char* fileName, std::string* path);
// Why the folders of `folder` could not all be made, named: the
// FileWriteFailure of the first part of the path that is no folder, or of
// the part that could not be created.
int32_t FolderFailure(const std::string& folder);

// ---- The spool's lock and leftovers -----------------------------------------

// Takes the spool folder for a plot: an exclusive lock on its lock file,
// held until UnlockSpool, so that a second plot from the same folder (the
// drawing program started twice by one user) is told instead of writing
// into this one's spool. 0 (also where the file system keeps no locks),
// PlotRunning while another plot holds it, or the user-data folder's
// FileWriteFailure.
int32_t LockSpool();
void UnlockSpool();
// At the plug-in's start-up: while no plot holds the spool folder, the
// spool files and the plot file's temporary that a plot cut short (killed)
// left are removed; only regular files, and the temporary only while it is
// the file that plot made.
void TidyPlotLeftovers();

// ---- Spool -----------------------------------------------------------------

// Creates or empties the spool, and beside it the file of its first copy
// (engine/spool_replay.h), which the plot goes without when it cannot be
// made; on failure nothing is left open.
int32_t OpenSpool();
int32_t CloseSpool();  // closes and deletes the spool and its first copy when open; 0
// 0, or the FileWriteFailure of a short write (-1 when no spool is open).
// The bytes' first copy is made from them (MirrorSpoolBytes).
int32_t WriteSpool(const void* bytes, int length);
// Spools bytes whose first copy the caller made: 0 or WriteSpool's code.
int32_t WriteSpoolWithFirstCopy(const std::string& bytes, const std::string& firstCopy);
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
// Makes another open stream and its path the spool; the spool before it, when
// open, is closed and deleted, and its first copy kept.
void ReplaceSpool(std::FILE* stream, const char* path);

// The first copy's file, as the spool's: false when it is not open or a
// write to it failed (the spool is then replayed in full).
bool WriteFirstCopyFile(const void* bytes, size_t length);
bool FinishFirstCopyFile(int* size);                         // flushed and rewound, its size in *size; false as above
int32_t ReadFirstCopyFile(void* buffer, int n, int* count);  // 0, or -1 when nothing was read

// ---- Plot output file ------------------------------------------------------------

// The preview spool in cut-preview mode, else a file the user names (UserCanceled
// when the user declines), written under a temporary made afresh beside it
// (never through a link planted at its name). 0 or a code (FileWriteFailure
// of the named file with the system's reason: a folder, a missing folder, a
// folder that may not be written, a full disk); on failure nothing is left
// behind.
int32_t OpenPlotFile();
// Completes the plot file: syncs and closes it and gives it its final name.
// 0, or the FileWriteFailure when the data could not all be kept (the file
// is then removed).
int32_t ClosePlotFile();
// Abandons the plot file of a failed or cancelled plot: closed and removed,
// and a file of that name from before stays as it was.
void DiscardPlotFile();
int32_t WritePlotFile(int length, const void* bytes);  // 0, or FileWriteFailure on a short write

// ---- Helpers and dialogs -------------------------------------------------------

std::FILE* OpenFile(const char* path, const char* mode);
// A scratch file of the spool folder created or emptied for reading and
// writing; a link at its name is refused (null, errno ELOOP).
std::FILE* OpenScratchFile(const char* path);

// The host's file dialogs; 1 when a name was chosen, else 0. The path is UTF-8.
int ChooseSaveFileNative(const char* title, const char* defaultName, char* path, size_t pathSize);
int ChooseOpenFile(const char* title, char* path, size_t pathSize);
int ChooseSaveFile(const char* title, const char* defaultName, char* path, size_t pathSize);

}  // namespace plexant
