# The poll order dialog and the about-box loader. Two fake tavlink.DLL builds
# in directories of their own (never the test binary's, where the real one
# lies): one records the four texts it is called with, one has no entry.
if(NOT (TARGET tavconf_core AND TARGET tavrtl_testing AND TARGET tavui_testing))
  return()
endif()

foreach(fake fake_tavlink fake_tavlink_noentry)
  add_library(${fake} SHARED ${CMAKE_CURRENT_SOURCE_DIR}/fake_tavlink.cpp)
  target_include_directories(${fake} PRIVATE ${CMAKE_SOURCE_DIR}/include)
  set_target_properties(${fake} PROPERTIES
    OUTPUT_NAME tavlink PREFIX "" SUFFIX ".DLL"
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${fake}
    NO_SONAME ON)
endforeach()
target_compile_definitions(fake_tavlink PRIVATE FAKE_TAVLINK_ENTRY=1)

tav_add_test(mainwindow_dialogs_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/reqord_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/about_test.cpp
  LIBS tavconf_core tavrtl_testing tavui_testing ${CMAKE_DL_LIBS})
add_dependencies(mainwindow_dialogs_test fake_tavlink fake_tavlink_noentry)
target_compile_definitions(mainwindow_dialogs_test PRIVATE
  FAKE_TAVLINK_DIR="$<TARGET_FILE_DIR:fake_tavlink>"
  FAKE_TAVLINK_NOENTRY_DIR="$<TARGET_FILE_DIR:fake_tavlink_noentry>")
if(TARGET tavlink)
  add_dependencies(mainwindow_dialogs_test tavlink)
  target_compile_definitions(mainwindow_dialogs_test PRIVATE REAL_TAVLINK_FILE="$<TARGET_FILE:tavlink>")
endif()
