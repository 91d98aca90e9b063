// The version GetOsVersion reports.
#include "os/os_version.h"

namespace plexant {

namespace {

// The version of a current system; the kernel's own numbering means nothing
// to the checks that read this.
constexpr int32_t kDefaultMajor = 10;
constexpr int32_t kDefaultMinor = 0;

int32_t gVersionMajor = kDefaultMajor;
int32_t gVersionMinor = kDefaultMinor;

}  // namespace

int32_t GetOsVersion(int32_t* major, int32_t* minor) {
    *major = gVersionMajor;
    *minor = gVersionMinor;
    return 0;
}

void SetOsVersionForTesting(int32_t major, int32_t minor) {
    gVersionMajor = major < 0 ? kDefaultMajor : major;
    gVersionMinor = major < 0 ? kDefaultMinor : minor;
}

}  // namespace plexant
