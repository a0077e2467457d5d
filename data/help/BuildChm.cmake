# Compiles one help project: copies its sources and the shared files into a fresh staging
# folder, runs chmcmd there and copies the result to OUTPUT. chmcmd reports some failures only
# in its output (and some with exit status 0), so its warnings and errors fail the build too.
foreach(var CHMCMD SOURCE_DIR COMMON_DIR STAGE_DIR PROJECT OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "BuildChm.cmake: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${STAGE_DIR})
file(MAKE_DIRECTORY ${STAGE_DIR})
file(COPY ${SOURCE_DIR}/ DESTINATION ${STAGE_DIR})
file(COPY ${COMMON_DIR}/ DESTINATION ${STAGE_DIR})

execute_process(COMMAND ${CHMCMD} ${PROJECT}.hhp
  WORKING_DIRECTORY ${STAGE_DIR}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
set(report "${out}${err}")
if(NOT status EQUAL 0 OR report MATCHES "Warning|Error|rror:|corrupt|exception"
   OR NOT EXISTS ${STAGE_DIR}/${PROJECT}.chm)
  message(FATAL_ERROR "chmcmd could not compile ${PROJECT}.hhp (status ${status}):\n${report}")
endif()
get_filename_component(output_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_dir})
file(COPY_FILE ${STAGE_DIR}/${PROJECT}.chm ${OUTPUT})
