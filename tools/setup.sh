#!/usr/bin/env bash
# Installs every Debian package Quadrel needs to build, test, benchmark and run.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache mold pkg-config
  # windows, events, strings, XML, images; expat checks XML files before the toolkit reads them
  libwxgtk3.2-dev libexpat1-dev
  # OpenGL, GLU, extensions, off-screen Mesa
  libgl-dev libglu1-mesa-dev libglew-dev libosmesa6-dev
  # the kit: NURBS, b-rep, booleans, meshing; dense and sparse algebra
  libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev
  libocct-visualization-dev
  libeigen3-dev libsuperlu-dev
  # the BLAS that SuperLU's supernodal updates call (the unwrapping solver): the tuned one, in
  # its single-threaded build, ahead of the reference BLAS
  libopenblas0-serial
  # fonts
  libfontconfig-dev libfreetype-dev fonts-dejavu-core
  # bridge plug-in
  libboost-program-options-dev libtinyobjloader-dev
  # document files: chunk checksums
  libxxhash-dev
  # devices and network, loaded at run time
  libxi-dev libspnav-dev libcurl4-openssl-dev
  # tests, benchmarks and their peer libraries
  libgtest-dev libgmock-dev libbenchmark-dev libosd-dev libcgal-dev libmeshoptimizer-dev
  libpolyclipping-dev
  # profiling the benchmarks
  linux-perf
  # a display for window and OpenGL tests; real input for the program's tests (XTest)
  xvfb xauth libgl1-mesa-dri libxtst-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
