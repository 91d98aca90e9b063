// Registry of the emulated dialog-manager suites. The Basic suite's alerts
// go to the host's user suite.
#include "dialogmgr/emulated_suites.h"

#include <cstring>

#include "hostsdk/suites.h"
#include "shell/suites.h"

namespace plexant {

namespace {

void BasicErrorAlert(const char* text) {
    if (sAIUser != nullptr && sAIUser->ErrorAlert != nullptr) sAIUser->ErrorAlert(text);
}

void BasicMessageAlert(const char* text) {
    if (sAIUser != nullptr && sAIUser->MessageAlert != nullptr) sAIUser->MessageAlert(text);
}

hostsdk::ADMBasicSuite MakeBasic() {
    hostsdk::ADMBasicSuite basic{};
    basic.ShowErrorAlert = BasicErrorAlert;
    basic.ShowMessageAlert = BasicMessageAlert;
    return basic;
}

const hostsdk::ADMBasicSuite kEmulatedBasic = MakeBasic();

struct EmulatedSuite {
    const char* name;
    int32_t version;
    const void* record;
};

const EmulatedSuite kEmulatedSuites[] = {
    {hostsdk::ADMBasicSuite::kName, hostsdk::ADMBasicSuite::kVersion, &kEmulatedBasic},
};

}  // namespace

const void* LookupEmulatedSuite(const char* name, int32_t version) {
    for (const EmulatedSuite& suite : kEmulatedSuites)
        if (suite.version == version && std::strcmp(suite.name, name) == 0) return suite.record;
    return nullptr;
}

}  // namespace plexant
