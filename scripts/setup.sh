# Shared by scripts/test and scripts/demo: installs what is missing, then
# configures and builds into $BUILD_DIR. Sourced, not run.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What scripts/demo needs: the compiler, the plug-ins' and stand-ins' libraries,
# the virtual display and the dialogs' font.
DEMO_PACKAGES=(cmake ninja-build g++ pkg-config libwxgtk3.2-dev libpugixml-dev libpolyclipping-dev libcairo2-dev libpango1.0-dev
               xvfb xauth python3 fonts-dejavu-core)
# What scripts/test needs besides: the test and benchmark frameworks, the tools
# the tests read plot files and drawings with, a CJK font for vertical text,
# the display's own pointer and keys (xdotool) and a comma locale's sources,
# and clang's sanitizers, fuzzer and linker, and the formatter the changed
# lines are held to.
TEST_PACKAGES=("${DEMO_PACKAGES[@]}" libgtest-dev libgmock-dev libbenchmark-dev hp2xx ghostscript libxml2-utils
               socat strace inkscape librsvg2-bin python3-shapely python3-svgelements fonts-dejavu-extra fonts-droid-fallback clang
               libclang-rt-dev lld llvm clang-format xdotool locales)

# install_missing PACKAGE...
install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo=sudo
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
    fi
}

# Whether clang can build a libFuzzer harness here.
fuzzer_available() {
    command -v clang++ >/dev/null 2>&1 || return 1
    local probe
    probe=$(mktemp -d)
    printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe/f.cpp"
    clang++ -fsanitize=fuzzer,address,undefined "$probe/f.cpp" -o "$probe/f" >/dev/null 2>&1
    local status=$?
    rm -rf "$probe"
    return $status
}

# configure_and_build DIR [cmake options...] [-- targets...]: every target
# unless some are named.
configure_and_build() {
    local dir=$1; shift
    local options=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do options+=("$1"); shift; done
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${options[@]}" >/dev/null
    if [ $# -gt 1 ]; then
        shift
        cmake --build "$dir" -j "$(nproc)" --target "$@"
    else
        cmake --build "$dir" -j "$(nproc)"
    fi
}
