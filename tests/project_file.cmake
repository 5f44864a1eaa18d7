# The project file and the demo configuration loading over its project.
if(TARGET tavconf_core AND TARGET tavrtl_testing)
  tav_add_test(project_file_test SOURCES project_file_test.cpp LIBS tavconf_core tavrtl_testing)
endif()
