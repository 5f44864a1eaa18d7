# The main window's handlers: channel editing and clipboard, and the project
# commands with their dialogs (file dialogs, the channel dialog, the sensor
# database, the export and the direct mode of _ChCfgMainForm), driven through
# the window layer's test harness.
if(TARGET tavconf_core AND TARGET tavui_testing AND TARGET tavrtl_testing)
  tav_add_test(mainwindow_commands_test
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mainwindow_edit_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/mainwindow_commands_test.cpp
    LIBS tavconf_core tavui_testing tavrtl_testing)
endif()
