# Runtime layer suite. Two builds of a small probe library let the loader
# tests tell where a library was found: librtlprobe.so (answer 1) in a
# directory the tests put on the loader's search path, rtlprobe.DLL
# (answer 2) in a directory they name as the executable's.
foreach(probe a b)
  add_library(rtl_probe_${probe} SHARED ${CMAKE_CURRENT_SOURCE_DIR}/rtl_probe_lib.cpp)
  set_target_properties(rtl_probe_${probe} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/rtl_probe_${probe})
endforeach()
target_compile_definitions(rtl_probe_a PRIVATE RTL_PROBE_ANSWER=1)
set_target_properties(rtl_probe_a PROPERTIES OUTPUT_NAME rtlprobe)
target_compile_definitions(rtl_probe_b PRIVATE RTL_PROBE_ANSWER=2)
set_target_properties(rtl_probe_b PROPERTIES OUTPUT_NAME rtlprobe PREFIX "" SUFFIX ".DLL")

tav_add_test(rtl_test
  SOURCES rtl_text_test.cpp rtl_numbers_test.cpp rtl_ini_test.cpp rtl_files_test.cpp rtl_seams_test.cpp
  LIBS tavrtl tavrtl_testing)
add_dependencies(rtl_test rtl_probe_a rtl_probe_b)
target_compile_definitions(rtl_test PRIVATE
  RTL_PROBE_DIR_A="$<TARGET_FILE_DIR:rtl_probe_a>"
  RTL_PROBE_DIR_B="$<TARGET_FILE_DIR:rtl_probe_b>"
  RTL_PROBE_FILE_B="$<TARGET_FILE:rtl_probe_b>")
