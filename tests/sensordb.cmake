# The sensor database area: the unit formula evaluator, the sensor store with
# its files, and the sensor filter.
if(TARGET tavconf_core AND TARGET tavrtl_testing)
  tav_add_test(sensordb_test
    SOURCES formula_test.cpp sensordb_test.cpp sensor_filter_test.cpp
    LIBS tavconf_core tavrtl_testing)
endif()
