// Loading a plug-in as the host does: the shared library with dlopen, its
// one export PluginMain with dlsym.
#include <dlfcn.h>
#include "room.h"


namespace standin {

// The record is filled only once both the library and PluginMain are found, so a failed load
// leaves it empty and no library open. It is reset without dlclose: a plug-in still loaded there
// needs UnloadPlugin first.
bool LoadPlugin(const std::string& path, LoadedPlugin* plugin, std::string* error) {
    auto fail = [error](std::string reason) {
        if (error != nullptr) *error = std::move(reason);
        return false;
    };
    if (plugin == nullptr) return fail("no record to load the plug-in into");
    *plugin = LoadedPlugin{};

    // RTLD_NOW makes an unresolved symbol fail here, not in a later call.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        return fail(reason ? reason : "cannot load " + path);
    }
    void* symbol = dlsym(library, "PluginMain");
    if (symbol == nullptr) {
        dlclose(library);
        return fail(path + ": no PluginMain export");
    }
    plugin->library = library;
    plugin->main = reinterpret_cast<hostsdk::PluginMainProc>(symbol);
    plugin->path = path;
    if (error != nullptr) error->clear();
    return true;
}

// After dlclose the main pointer is dead, so the whole record is reset; a second call finds no
// library and closes nothing.
void UnloadPlugin(LoadedPlugin* plugin) {
    if (plugin == nullptr) return;
    if (plugin->library != nullptr) dlclose(plugin->library);
    *plugin = LoadedPlugin{};
}

}  // namespace standin
