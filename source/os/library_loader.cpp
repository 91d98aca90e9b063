// The dlopen loader and the switch between it and a test's fake.
#include "os/library_loader.h"

#include <dlfcn.h>

namespace plexant {

namespace {

void* DlLoad(const char* path) { return ::dlopen(path, RTLD_NOW | RTLD_LOCAL); }
void* DlSymbol(void* module, const char* name) { return ::dlsym(module, name); }
void DlFree(void* module) { ::dlclose(module); }

constexpr LibraryLoader kDlLoader{DlLoad, DlSymbol, DlFree};
const LibraryLoader* currentLoader = &kDlLoader;

}  // namespace

const LibraryLoader& CurrentLibraryLoader() { return *currentLoader; }

void SetLibraryLoader(const LibraryLoader* loader) { currentLoader = loader != nullptr ? loader : &kDlLoader; }

}  // namespace plexant
