# What the window needs beside it on Windows, as Qt's windeployqt would copy it: the Qt
# DLLs, the platform and style plugins, and the compiler's runtime DLLs that the Qt DLLs
# use. The build copies them beside the programs and the tests (so that the tests under
# wine load exactly what is shipped); `cmake --install` puts them beside netvora.exe.

set(netvora_qt_dlls Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network)
# folder beside the program / plugin target
set(netvora_qt_plugins
  platforms/Qt6::QWindowsIntegrationPlugin
  styles/Qt6::QWindowsVistaStylePlugin)

# The compiler's runtime DLLs: in its library folders (Debian's mingw-w64) or beside the
# compiler (MinGW kits on Windows).
set(netvora_runtime_dlls)
get_filename_component(compiler_dir ${CMAKE_CXX_COMPILER} DIRECTORY)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    set(path ${compiler_dir}/${dll})
  endif()
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "The compiler's runtime has no ${dll}")
  endif()
  get_filename_component(path "${path}" REALPATH)
  list(APPEND netvora_runtime_dlls "${path}")
endforeach()

# netvora_copy_windows_runtime(DIR): copies the DLLs and plugins into DIR of the build,
# with what only the tests use (Qt Test, the offscreen platform).
function(netvora_copy_windows_runtime dir)
  set(commands)
  set(dlls ${netvora_runtime_dlls})
  foreach(target ${netvora_qt_dlls} Qt6::Test)
    list(APPEND dlls $<TARGET_FILE:${target}>)
  endforeach()
  list(APPEND commands COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/platforms ${dir}/styles
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${dlls} ${dir})
  foreach(entry ${netvora_qt_plugins} platforms/Qt6::QOffscreenIntegrationPlugin)
    string(REGEX MATCH "^[^/]+" folder ${entry})
    string(REGEX REPLACE "^[^/]+/" "" target ${entry})
    list(APPEND commands
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${target}> ${dir}/${folder})
  endforeach()
  string(MAKE_C_IDENTIFIER "${dir}" id)
  add_custom_target(netvora_runtime_${id} ALL ${commands}
    COMMENT "Copying the Qt and runtime DLLs into ${dir}" VERBATIM)
endfunction()

netvora_copy_windows_runtime(${CMAKE_BINARY_DIR}/bin)
netvora_copy_windows_runtime(${CMAKE_BINARY_DIR}/tests)

# The installers' helper: the install folder on the system PATH and the firewall rule, made
# and removed (packaging/windows/install_helper_main.cpp).
add_executable(netvora-install-helper packaging/windows/install_helper_main.cpp
  packaging/windows/path_entries.cpp packaging/windows/path_entries.h)
netvora_settings(netvora-install-helper)
target_include_directories(netvora-install-helper PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(netvora-install-helper PRIVATE shell32)

install(TARGETS netvora netvora-cli printer-sim netvora-install-helper RUNTIME DESTINATION .)
install(FILES ${netvora_runtime_dlls} DESTINATION .)
foreach(target ${netvora_qt_dlls})
  install(FILES $<TARGET_FILE:${target}> DESTINATION .)
endforeach()
foreach(entry ${netvora_qt_plugins})
  string(REGEX MATCH "^[^/]+" folder ${entry})
  string(REGEX REPLACE "^[^/]+/" "" target ${entry})
  install(FILES $<TARGET_FILE:${target}> DESTINATION ${folder})
endforeach()
# The Windows readme and the licences, with Windows' line ends; the icon for Programs and
# Features. Where the Qt DLLs come from, for the licence text: a build against Debian's
# source says so (scripts/build-windows).
set(NETVORA_QT_SOURCE "Qt ${Qt6_VERSION}'s source as The Qt Company publishes it (https://download.qt.io/archive/qt/)"
  CACHE STRING "Where the bundled Qt DLLs were built from, as LICENSE.txt names it")
foreach(file README.txt LICENSE.txt)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/${file}.in ${CMAKE_BINARY_DIR}/${file}
    @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_BINARY_DIR}/${file} DESTINATION .)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/app/netvora.ico DESTINATION .)
