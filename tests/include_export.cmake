# The assembler text operands and the channel and converter include files.
if(TARGET tavconf_core)
  tav_add_test(include_export_test SOURCES asm_operands_test.cpp include_export_test.cpp LIBS tavconf_core)
endif()
