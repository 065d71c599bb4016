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
    zentha_apt_get update -qq
    zentha_apt_get install -y -qq --no-install-recommends "${missing[@]}"
}

# On a fresh machine another apt-get (an automatic update at boot) often holds the package
# manager's locks. apt-get waits for dpkg's lock itself when given a timeout, but not for the
# package lists' lock that "update" takes, so the locks are waited for here first, saying
# who holds them; the timeout still covers one taken between the look and apt-get's start.
ZENTHA_APT_LOCK_TIMEOUT="${ZENTHA_APT_LOCK_TIMEOUT:-900}"
ZENTHA_APT_LOCKS=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock
                  /var/cache/debconf/config.dat)

# The process holding one of the package manager's locks ("1234 apt-get"), or nothing. The
# kernel lists every held lock in /proc/locks with its holder and its file's inode.
zentha_apt_lock_holder() {
    local lock inode pid
    for lock in "${ZENTHA_APT_LOCKS[@]}"; do
        inode=$(stat -c %i "$lock" 2>/dev/null) || continue
        pid=$(awk -v inode="$inode" '{ sub (/ -> /, " "); split ($6, id, ":"); if (id[3] == inode) { print $5; exit } }' /proc/locks)
        if [ -n "$pid" ]; then
            echo "$pid $(cat "/proc/$pid/comm" 2>/dev/null || echo "an ended process")"
            return 0
        fi
    done
}

zentha_wait_for_apt_locks() {
    local holder waited=0
    holder=$(zentha_apt_lock_holder)
    [ -n "$holder" ] || return 0
    echo "Waiting for the package manager lock held by ${holder#* } (process ${holder%% *}), up to $ZENTHA_APT_LOCK_TIMEOUT s..."
    while [ -n "$holder" ] && [ "$waited" -lt "$ZENTHA_APT_LOCK_TIMEOUT" ]; do
        sleep 2
        waited=$((waited + 2))
        holder=$(zentha_apt_lock_holder)
    done
    [ -z "$holder" ] || { echo "The package manager lock is still held by ${holder#* } after $waited s" >&2; return 1; }
}

zentha_apt_get() {
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    zentha_wait_for_apt_locks
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout="$ZENTHA_APT_LOCK_TIMEOUT" "$@"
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
        zentha_wait_for_apt_locks
        echo "jackd2 jackd/tweak_rt_limits boolean false" | $sudo debconf-set-selections
        zentha_apt_get update -qq
        zentha_apt_get install -y -qq --no-install-recommends jackd2
    fi
    if command -v pgrep >/dev/null && ! pgrep -x -u "$(id -u)" jackd >/dev/null; then
        find /dev/shm -maxdepth 1 -name 'jack*' -user "$(id -u)" -exec rm -rf {} + 2>/dev/null || true
    fi
}

zentha_install_packages
zentha_configure
