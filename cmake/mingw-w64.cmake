# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build of the Qt-free cores for 64-bit Windows (make test-windows); the
# tests run under Wine.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-posix.cmake)
# Self-contained executables: Wine then needs no MinGW runtime DLLs on its path.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# ctest starts every test program through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
