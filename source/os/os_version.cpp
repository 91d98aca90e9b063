// The version GetOsVersion reports.
#include "os/os_version.h"

namespace plexant {

namespace {

// The version of a current system; the kernel's own numbering means nothing
// to the checks that read this.
constexpr int32_t kDefaultMajor = 10;
constexpr int32_t kDefaultMinor = 0;

int32_t versionMajor = kDefaultMajor;
int32_t versionMinor = kDefaultMinor;

}  // namespace

int32_t GetOsVersion(int32_t* major, int32_t* minor) {
    *major = versionMajor;
    *minor = versionMinor;
    return 0;
}

void SetOsVersionForTesting(int32_t major, int32_t minor) {
    versionMajor = major < 0 ? kDefaultMajor : major;
    versionMinor = major < 0 ? kDefaultMinor : minor;
}

}  // namespace plexant
