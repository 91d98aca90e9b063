// Opening a file to read that must be a regular file: a named pipe, a device
// or a socket given where a file is read would block the plug-in or never
// end, so it is refused before a byte is read.
#pragma once
#include <cstdio>

namespace plexant {

// What OpenRegularFile answers for a pipe, a device or a socket (outside
// errno's values).
constexpr int kNotARegularFile = 0x10000;

// Opens path for reading in binary mode when it names a regular file (a
// link to one included). 0 and *file (the caller closes it); otherwise
// *file is null and the answer is the errno of the failed open (ENOENT,
// EACCES, ...), EISDIR for a folder or kNotARegularFile. It never waits for
// a writer of a pipe.
int OpenRegularFile(const char* path, std::FILE** file);

// The open(2) the helper calls; tests install one that fails as the system
// would (null puts the system's back).
using OpenCall = int (*)(const char* path, int flags);
void SetOpenCall(OpenCall call);

}  // namespace plexant
