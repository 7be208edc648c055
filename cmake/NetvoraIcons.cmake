# The icons are drawn from their SVG images while the program is built; the window only
# shows the ready pixels and links no SVG renderer. The helper runs on the build machine: a
# cross build is handed one built for it (NETVORA_DRAW_ICONS).
# netvora_draw_icons: the helper to run, a file or the target.
if(NETVORA_DRAW_ICONS)
  set(netvora_draw_icons ${NETVORA_DRAW_ICONS})
else()
  add_executable(netvora-draw-icons ${PROJECT_SOURCE_DIR}/controls/draw_icons_main.cpp)
  netvora_settings(netvora-draw-icons)
  target_include_directories(netvora-draw-icons PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(netvora-draw-icons PRIVATE Qt6::Gui Qt6::Svg)
  set(netvora_draw_icons netvora-draw-icons)
endif()
set(netvora_icon_names
  application exit firmware_update open_firmware read save search search_busy test_print
  test_print_korean)
set(netvora_icon_svgs)
set(netvora_icon_images)
foreach(name IN LISTS netvora_icon_names)
  list(APPEND netvora_icon_svgs ${PROJECT_SOURCE_DIR}/res/icons/${name}.svg)
  list(APPEND netvora_icon_images ${PROJECT_BINARY_DIR}/icons/${name}.rgba)
endforeach()
add_custom_command(OUTPUT ${netvora_icon_images}
  COMMAND ${netvora_draw_icons} ${PROJECT_BINARY_DIR}/icons ${netvora_icon_svgs}
  DEPENDS ${netvora_draw_icons} ${netvora_icon_svgs}
  COMMENT "Drawing the window's icons")
qt_add_resources(netvora_ui netvora_icons
  PREFIX /icons
  BASE ${PROJECT_BINARY_DIR}/icons
  FILES ${netvora_icon_images}
)
