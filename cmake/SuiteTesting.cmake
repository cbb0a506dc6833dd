# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers that register one test executable each with CTest.

# suite_gtest(<name> SOURCES <files...> LIBS <targets...>)
# A GoogleTest executable for a Qt-free core.
function(suite_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Checks the cores of several programs share live in tests/support/.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()

# The screen suites of the Windows cross build run under Wine, which keeps the
# Linux QT_ variables from Windows programs and hands WINEQT_<x> on as QT_<x>.
# Qt's offscreen platform on Windows reads fonts from one folder only: it gets the
# free Chinese and Latin fonts the Linux suites use. Qt Test writes to the
# debugger rather than to a pipe unless told to write to stderr.
set(suite_qttest_environment "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0;QT_LOGGING_RULES=qt.qpa.*=false")
if(WIN32 AND CMAKE_CROSSCOMPILING)
  set(suite_fonts ${CMAKE_BINARY_DIR}/fonts)
  file(MAKE_DIRECTORY ${suite_fonts})
  file(GLOB suite_font_files /usr/share/fonts/truetype/arphic/*.ttc /usr/share/fonts/truetype/wqy/*.ttc
    /usr/share/fonts/truetype/liberation/*.ttf /usr/share/fonts/truetype/dejavu/*.ttf)
  foreach(font IN LISTS suite_font_files)
    get_filename_component(font_name ${font} NAME)
    file(CREATE_LINK ${font} ${suite_fonts}/${font_name} SYMBOLIC)
  endforeach()
  list(APPEND suite_qttest_environment WINEQT_QPA_PLATFORM=offscreen "WINEQT_QPA_FONTDIR=Z:${suite_fonts}"
    WINEQT_FORCE_STDERR_LOGGING=1 "WINEQT_LOGGING_RULES=qt.qpa.*=false")
endif()

# suite_qttest(<name> SOURCES <files...> LIBS <targets...>)
# A Qt Test executable driving real widgets on the offscreen platform.
function(suite_qttest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test Qt6::Widgets)
  # Drivers the screen tests of several programs share live in tests/support/.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  # Qt and fontconfig keep caches alive until exit; leak reports from them are noise.
  set_tests_properties(${name} PROPERTIES TIMEOUT 600 ENVIRONMENT "${suite_qttest_environment}")
endfunction()
