# Shared by run.sh, test.sh and tools/sanitize.sh: installs what the build needs and
# configures the build folder (ZENTHA_CONFIGURE_OPTIONS: more cmake options). Source it; it
# sets ZENTHA_BUILD_DIR.
set -euo pipefail

ZENTHA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ZENTHA_BUILD_DIR="${ZENTHA_BUILD_DIR:-$ZENTHA_ROOT/build}"
ZENTHA_BUILD_TYPE="${ZENTHA_BUILD_TYPE:-RelWithDebInfo}"

ZENTHA_PACKAGES=(
    cmake ninja-build g++ pkg-config ccache
    juce-modules-source libjack-jackd2-dev libasound2-dev libcurl4-openssl-dev
    libfreetype-dev libx11-dev libxtst-dev libflac-dev libvorbis-dev
    libgtest-dev libbenchmark-dev
    # The VST2 tests: fst's header to compare ours with, and a VST2 plug-in Debian builds.
    fst-dev dragonfly-reverb-vst
    # giflib: the picture benchmark times its decoder as the floor for our own GIF reader.
    libgif-dev
    # The online client's tests and benchmark serve the web service's contract on loopback.
    libcpp-httplib-dev
    fonts-dejavu-core
    xvfb xauth x11-apps
    # Mesa's software renderer: the OpenGL tests make their contexts with it under Xvfb.
    libgl1-mesa-dri
)

zentha_install_packages() {
    local missing=()
    for package in "${ZENTHA_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

zentha_configure() {
    # ccache hits across build folders and for JUCE's files that use __DATE__.
    export CCACHE_SLOPPINESS=time_macros CCACHE_BASEDIR="$ZENTHA_ROOT" CCACHE_NOHASHDIR=1
    cmake -S "$ZENTHA_ROOT" -B "$ZENTHA_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$ZENTHA_BUILD_TYPE" \
          ${ZENTHA_CONFIGURE_OPTIONS:-} >/dev/null
}

# A real JACK server for the standalone program's audio tests, installed without the
# question about realtime limits. JACK keeps its servers' registry in shared memory; what a
# server that died left there makes every JACK client wait for it, so it is cleared while
# none of this user's servers runs.
zentha_prepare_jack() {
    if ! dpkg-query -W -f='${Status}' jackd2 2>/dev/null | grep -q "install ok installed"; then
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        echo "jackd2 jackd/tweak_rt_limits boolean false" | $sudo debconf-set-selections
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends jackd2
    fi
    if command -v pgrep >/dev/null && ! pgrep -x -u "$(id -u)" jackd >/dev/null; then
        find /dev/shm -maxdepth 1 -name 'jack*' -user "$(id -u)" -exec rm -rf {} + 2>/dev/null || true
    fi
}

zentha_install_packages
zentha_configure
