# The journal header library, the demo journal it reads, and tavhost's
# journal verb.
if(NOT TARGET tavutil)
  return()
endif()

tav_add_test(tavutil_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tavutil_test.cpp
  LIBS tavutil_core ${CMAKE_DL_LIBS})
add_dependencies(tavutil_test tavutil) # loaded with dlopen

# The demo journal in the tree is what its generator writes.
add_executable(make_demo_journal ${CMAKE_SOURCE_DIR}/tools/make_demo_journal.cpp)
target_include_directories(make_demo_journal PRIVATE ${CMAKE_SOURCE_DIR}/include)
add_test(NAME DemoJournal.MatchesItsGenerator
  COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:make_demo_journal>
    -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/sample.jur -DEXPECTED=${CMAKE_SOURCE_DIR}/examples/demo/sample.jur
    -P ${CMAKE_SOURCE_DIR}/tools/check_generated.cmake)
