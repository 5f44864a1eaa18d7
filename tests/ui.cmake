# The window layer: event rules, drawing, modal flow, the grid, a gallery.
if(TARGET tavui_testing)
  foreach(suite ui_core_test ui_draw_test ui_grid_test ui_modal_test)
    if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/${suite}.cpp)
      tav_add_test(${suite} SOURCES ${suite}.cpp LIBS tavui_testing)
    endif()
  endforeach()
endif()
