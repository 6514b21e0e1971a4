#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the editor need.
# With --desktop (setup-and-run.sh gives it) also what the editor's Help needs
# to open the user guide, a local PDF, on a desktop: the desktop's opener
# xdg-open (xdg-utils), the file-type probe it uses without a desktop
# environment (file), and one small PDF viewer (xpdf, about 9 MB with its
# libraries). The tests catch the guide before it reaches the desktop, so CI
# goes without them.
set -euo pipefail
desktop=false
for arg in "$@"; do
  case "$arg" in
    --desktop) desktop=true ;;
    *) echo "usage: $0 [--desktop]" >&2; exit 2 ;;
  esac
done
packages=(
  build-essential cmake ninja-build ccache pkg-config git python3
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
  qt6-qpa-plugins libqt6svg6 qt6-image-formats-plugins fonts-dejavu-core fonts-liberation
  librtmidi-dev libasound2-dev libjack-jackd2-dev jackd2
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev clang-format-14
  xvfb xauth
)
if $desktop; then
  packages+=(xdg-utils file xpdf)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  # jackd2 asks about realtime priority; answer no without a prompt.
  echo "jackd2 jackd/tweak_rt_limits boolean false" | $SUDO debconf-set-selections || true
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
