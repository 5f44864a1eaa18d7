# The host stand-in, run as a user runs it, on the libraries beside it.
if(NOT TARGET tavhost)
  return()
endif()

tav_add_test(tavhost_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tavhost_test.cpp)
add_dependencies(tavhost_test tavhost)
if(TARGET tavconf)
  add_dependencies(tavhost_test tavconf)
endif()
