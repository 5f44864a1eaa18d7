# The progress window, driven through the window layer's test harness.
if(TARGET tavconf_core AND TARGET tavrtl_testing AND TARGET tavui_testing)
  tav_add_test(progress_test SOURCES progress_test.cpp LIBS tavconf_core tavrtl_testing tavui_testing)
endif()
