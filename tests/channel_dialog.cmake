# The logical channel dialog and the special symbol picker, driven through
# the window layer's test harness (nested sensor pick, extra units, picker).
if(TARGET tavconf_core AND TARGET tavrtl_testing AND TARGET tavui_testing)
  tav_add_test(specsymb_test SOURCES specsymb_test.cpp LIBS tavconf_core tavrtl_testing tavui_testing)
  tav_add_test(lparams_test SOURCES lparams_test.cpp LIBS tavconf_core tavrtl_testing tavui_testing)
endif()
