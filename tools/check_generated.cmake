# cmake -DGENERATOR=prog -DOUTPUT=file -DEXPECTED=file -P check_generated.cmake
# Runs a fixture generator and fails when its output differs from the file
# kept in the tree.
execute_process(COMMAND ${GENERATOR} ${OUTPUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed: ${rc}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${EXPECTED} is not what ${GENERATOR} writes; regenerate it")
endif()
