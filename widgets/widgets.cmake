# The widget toolkit over the window layer.
add_library(velmora_widgets STATIC
  module.cpp
  window_class.cpp
  memory_surface.cpp
  shared_bitmap.cpp
  shared_picture.cpp
  base_wnd.cpp
  key_forwarding.cpp
  buttons.cpp
  multi_state_wnd.cpp
  slider_mapping.cpp
  sliders.cpp
  grid_window.cpp
  grid_scroll.cpp
  grid_drawing.cpp
  list_box.cpp
  text_line_fx.cpp
  gdiplus_bitmap.cpp)
target_include_directories(velmora_widgets PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(velmora_widgets PUBLIC velmora_window PRIVATE velmora_warnings)
if(TARGET velmora_resources)
  target_link_libraries(velmora_widgets PUBLIC velmora_resources)
endif()
