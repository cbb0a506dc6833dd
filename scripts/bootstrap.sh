#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs, only when missing, every Debian package the build and the tests need.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev liblapack-dev libopenblas-serial-dev
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 libqt6svg6 qt6-svg-dev
  libgl-dev
  fonts-arphic-ukai fonts-arphic-uming fonts-wqy-zenhei fonts-wqy-microhei
  fonts-liberation fonts-dejavu-core fontconfig
  poppler-utils
  librsvg2-bin desktop-file-utils appstream dpkg-dev file
  debhelper fakeroot lintian chromium python3 clang-format
  g++-mingw-w64-x86-64 googletest wine64
)

exec bash "$(dirname "${BASH_SOURCE[0]}")/need-packages.sh" bootstrap "${packages[@]}"
