# The sensor database window, its record dialog and the extra-units dialog,
# driven through the window layer's test harness.
if(TARGET tavconf_core AND TARGET tavrtl_testing AND TARGET tavui_testing)
  tav_add_test(sensordb_window_test
    SOURCES datchik_window_test.cpp record_dialog_test.cpp ext_units_test.cpp
    LIBS tavconf_core tavrtl_testing tavui_testing)
endif()
