# cmake -DGZIP=gzip -DIN=file.gz -DOUT=file -P Gunzip.cmake: unpacks IN into OUT.
execute_process(COMMAND ${GZIP} -dc ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${OUT})
  message(FATAL_ERROR "${GZIP} -dc ${IN} failed: ${result}")
endif()
