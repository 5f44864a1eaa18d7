# The configuration loader and the exports of libtavconf.so, called directly
# and through dlopen as a host calls them.
if(TARGET tavconf_core AND TARGET tavrtl_testing)
  tav_add_test(exports_test SOURCES exports_test.cpp LIBS tavconf_core tavrtl_testing ${CMAKE_DL_LIBS})
  add_dependencies(exports_test tavconf)
endif()
