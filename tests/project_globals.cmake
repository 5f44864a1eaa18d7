# The program-wide state, the shared text routines and the ini settings.
if(TARGET tavconf_core AND TARGET tavrtl_testing)
  tav_add_test(project_globals_test SOURCES project_globals_test.cpp LIBS tavconf_core tavrtl_testing)
  tav_add_test(text_routines_test SOURCES text_routines_test.cpp LIBS tavconf_core tavrtl_testing)
  tav_add_test(ini_settings_test SOURCES ini_settings_test.cpp LIBS tavconf_core tavrtl_testing)
endif()
