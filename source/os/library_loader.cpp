// The dlopen loader and the switch between it and a test's fake.
#include "os/library_loader.h"

#include <dlfcn.h>

namespace plexant {

namespace {

void* DlLoad(const char* path) { return ::dlopen(path, RTLD_NOW | RTLD_LOCAL); }
void* DlSymbol(void* module, const char* name) { return ::dlsym(module, name); }
void DlFree(void* module) { ::dlclose(module); }

constexpr LibraryLoader kDlLoader{DlLoad, DlSymbol, DlFree};
const LibraryLoader* gCurrentLoader = &kDlLoader;

}  // namespace

const LibraryLoader& CurrentLibraryLoader() { return *gCurrentLoader; }

void SetLibraryLoader(const LibraryLoader* loader) { gCurrentLoader = loader != nullptr ? loader : &kDlLoader; }

}  // namespace plexant
