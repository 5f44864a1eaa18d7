# Group-name decoding and rewrites, and the three description-file readers.
if(TARGET tavconf_core AND TARGET tavrtl_testing)
  tav_add_test(group_names_test SOURCES group_names_test.cpp LIBS tavconf_core tavrtl_testing)
  tav_add_test(config_readers_test SOURCES config_readers_test.cpp LIBS tavconf_core tavrtl_testing)
endif()
