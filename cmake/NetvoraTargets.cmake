# Compile settings shared by every target of the project, and the helpers that register
# tests.

# netvora_settings(target): warnings and, when asked for, sanitizers or fuzzing coverage.
function(netvora_settings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
  if(NETVORA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(NETVORA_FUZZ)
    # Coverage for libFuzzer everywhere; the fuzz executables add the fuzzer's main.
    target_compile_options(${target} PRIVATE
      -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(NETVORA_SANITIZE)
    target_compile_options(${target} PRIVATE
      -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# netvora_test(name SOURCES ... LIBS ... [LABELS ...] [ENV ...] [LOCKS ...]): one
# GoogleTest executable, registered with CTest under its own name. Tests that hold the
# same LOCKS (for example ports of this machine's own namespace) never run at once.
function(netvora_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;ENV;LOCKS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  netvora_settings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
  if(T_ENV)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${T_ENV}")
  endif()
  if(T_LOCKS)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${T_LOCKS}")
  endif()
endfunction()

# netvora_qt_test(name SOURCES ... LIBS ... [KOREAN_CASES function[:row]...]): one Qt Test
# executable on the offscreen platform, registered with CTest under the label gui. Where a
# process's language is fixed at its start (Windows), the test runs in the system's
# language; under wine it runs in English, and the KOREAN_CASES again in a Korean process,
# as NAME_korean.
function(netvora_qt_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;KOREAN_CASES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  netvora_settings(${name})
  set_target_properties(${name} PROPERTIES AUTOMOC ON
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT WIN32)
    set_tests_properties(${name} PROPERTIES LABELS gui ENVIRONMENT QT_QPA_PLATFORM=offscreen)
    return()
  endif()
  # wine hands the program no variable that starts with QT_, but hands WINEQT_X on as
  # QT_X. The offscreen platform on Windows reads font files from a folder: the wine
  # prefix's fonts (sans-serif faces, scripts/wine-env). Qt's messages go to stderr instead
  # of the debugger; a test that hangs is ended. wine takes the system's code page from
  # LC_ALL, even where this machine has no such locale.
  set(wine_qt_environment QT_QPA_PLATFORM=offscreen WINEQT_QPA_PLATFORM=offscreen
    WINEQT_QPA_FONTDIR=C:/windows/Fonts WINEQT_FORCE_STDERR_LOGGING=1)
  set_tests_properties(${name} PROPERTIES LABELS gui TIMEOUT 300
    ENVIRONMENT "${wine_qt_environment};LC_ALL=en_US.UTF-8")
  if(T_KOREAN_CASES AND CMAKE_CROSSCOMPILING)
    # Under wine. Every Korean case must run here: one that skips means the process is not
    # Korean. (On Windows itself they run where the system's locale is Korean.)
    add_test(NAME ${name}_korean COMMAND ${name} ${T_KOREAN_CASES})
    set_tests_properties(${name}_korean PROPERTIES LABELS gui TIMEOUT 300
      ENVIRONMENT "${wine_qt_environment};LC_ALL=ko_KR.UTF-8"
      FAIL_REGULAR_EXPRESSION "SKIP   :")
  endif()
endfunction()

# netvora_version_test(program): `program --version` prints the program's name and the
# project's version, one line.
function(netvora_version_test program)
  string(REPLACE "." "\\." version "${PROJECT_VERSION}")
  add_test(NAME ${program}_version COMMAND ${program} --version)
  set_tests_properties(${program}_version PROPERTIES LABELS core
    PASS_REGULAR_EXPRESSION "^${program} ${version}\r?\n$")
endfunction()
