// Run-time loading of shared libraries, behind a table of functions so that
// tests can put a fake in its place.
#pragma once

namespace plexant {

struct LibraryLoader {
    void* (*Load)(const char* path);                    // the module, or null
    void* (*Symbol)(void* module, const char* name);    // the export, or null
    void (*Free)(void* module);
};

// The loader in use: the dlopen one unless a test installed another.
const LibraryLoader& CurrentLibraryLoader();
// Installs a loader; null puts the dlopen one back.
void SetLibraryLoader(const LibraryLoader* loader);

}  // namespace plexant
