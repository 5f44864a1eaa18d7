# The assembler text operands, the channel and converter include files, and
# the progress window the export shows.
if(TARGET tavconf_core)
  tav_add_test(include_export_test SOURCES asm_operands_test.cpp include_export_test.cpp LIBS tavconf_core)
  if(TARGET tavrtl_testing)
    tav_add_test(progress_test SOURCES progress_test.cpp LIBS tavconf_core tavrtl_testing)
  endif()
endif()
