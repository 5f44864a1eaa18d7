# The main window: design, creation, icon lists, resize, the channel rows and
# the export that runs it (in process, and through tavhost without a display).
if(TARGET tavconf_core AND TARGET tavui_testing AND TARGET tavrtl_testing)
  tav_add_test(mainwindow_test SOURCES mainwindow_test.cpp LIBS tavconf_core tavui_testing tavrtl_testing)
  add_dependencies(mainwindow_test tavhost tavconf)
endif()
