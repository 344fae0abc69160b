add_library(velmora_widget_test_support STATIC notification_parent.cpp)
target_link_libraries(velmora_widget_test_support PUBLIC velmora_widgets velmora_test_support PRIVATE velmora_warnings)

if(NOT WIN32)
  add_library(velmora_widget_headless_support STATIC strip_bitmap.cpp)
  target_link_libraries(velmora_widget_headless_support PUBLIC velmora_widget_test_support PRIVATE velmora_warnings)
  velmora_add_test(NAME widgets_headless
    SOURCES
      base_wnd_test.cpp
      buttons_test.cpp
      sliders_test.cpp
      list_box_test.cpp
      text_line_test.cpp
      png_picture_test.cpp
      ownership_test.cpp
      shared_bitmap_test.cpp
    LIBS velmora_widget_headless_support velmora_graph)
endif()

add_library(velmora_gallery STATIC gallery/gallery.cpp gallery/png_file.cpp)
if(WIN32)
  target_sources(velmora_gallery PRIVATE gallery/win32_capture.cpp)
  target_link_libraries(velmora_gallery PUBLIC user32 gdi32)
else()
  target_sources(velmora_gallery PRIVATE gallery/headless_capture.cpp)
endif()
target_link_libraries(velmora_gallery PUBLIC velmora_widgets velmora_graph PRIVATE velmora_warnings)
add_executable(widget_gallery gallery/main.cpp)
target_link_libraries(widget_gallery PRIVATE velmora_gallery velmora_warnings)
velmora_add_test(NAME widgets_gallery
  SOURCES gallery_test.cpp
  LIBS velmora_gallery)
if(WIN32)
  # Wine shows the root of the build machine's file system as drive Z:.
  target_compile_definitions(widgets_gallery PRIVATE VELMORA_GOLDEN_DIR="Z:${CMAKE_CURRENT_SOURCE_DIR}/golden")
  # The pages are read back from the screen: no other program's windows
  # may cover them meanwhile.
  velmora_own_desktop(widgets_gallery)
else()
  target_compile_definitions(widgets_gallery PRIVATE VELMORA_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/golden")
endif()

# The same sources over the headless backend and, cross-built, under Wine.
velmora_add_test(NAME widgets_portable
  SOURCES portable_widgets_test.cpp
  LIBS velmora_widget_test_support)
# Under Wine these windows take the focus and activation of their desktop:
# two such programs on one desktop steal each other's focus.
velmora_own_desktop(widgets_portable)
