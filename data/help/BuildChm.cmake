# Compiles one help project: copies its sources and the shared files into a fresh staging
# folder, runs chmcmd there and copies the result to OUTPUT. chmcmd reports some failures only
# in its output (and some with exit status 0), so its warnings and errors fail the build too.
#
# chmcmd writes the context map's pages with the full path of the folder it compiles in. So
# that the map names the pages as the file itself does ("/main.htm"), whatever the build
# folder, chmcmd runs with the staging folder as its root directory (a user namespace, no
# privileges needed). Afterwards STAMP_TOOL sets the compile time stamps to zero: two builds
# of the same sources give the same file.
foreach(var CHMCMD SOURCE_DIR COMMON_DIR STAGE_DIR PROJECT OUTPUT STAMP_TOOL)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "BuildChm.cmake: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${STAGE_DIR})
file(MAKE_DIRECTORY ${STAGE_DIR})
file(COPY ${SOURCE_DIR}/ DESTINATION ${STAGE_DIR})
file(COPY ${COMMON_DIR}/ DESTINATION ${STAGE_DIR})

# chmcmd and the libraries it loads, under the same paths inside the staging folder.
file(REAL_PATH ${CHMCMD} chmcmd_binary)
execute_process(COMMAND ldd ${chmcmd_binary} OUTPUT_VARIABLE ldd_out RESULT_VARIABLE ldd_status)
string(REGEX MATCHALL "(/[^ \t\n()]+)" libraries "${ldd_out}")
set(root_files)
foreach(library ${libraries})
  if(EXISTS ${library})
    list(APPEND root_files ${library})
    get_filename_component(library_dir ${library} DIRECTORY)
    # Loaded at run time, so ldd does not list them.
    foreach(extra libpthread.so.0 libdl.so.2)
      if(EXISTS ${library_dir}/${extra})
        list(APPEND root_files ${library_dir}/${extra})
      endif()
    endforeach()
  endif()
endforeach()
list(REMOVE_DUPLICATES root_files)
set(copied_dirs)
foreach(library ${root_files})
  get_filename_component(library_dir ${library} DIRECTORY)
  file(MAKE_DIRECTORY ${STAGE_DIR}${library_dir})
  file(COPY_FILE ${library} ${STAGE_DIR}${library} ONLY_IF_DIFFERENT)
  string(REGEX MATCH "^/[^/]+" top ${library_dir})
  list(APPEND copied_dirs ${STAGE_DIR}${top})
endforeach()
file(COPY_FILE ${chmcmd_binary} ${STAGE_DIR}/chmcmd)
find_program(UNSHARE unshare)
find_program(CHROOT chroot PATHS /usr/sbin /sbin)
set(status 1)
if(UNSHARE AND CHROOT AND NOT ldd_status)
  execute_process(COMMAND ${UNSHARE} -r ${CHROOT} ${STAGE_DIR} /chmcmd ${PROJECT}.hhp
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
endif()
if(NOT status EQUAL 0)
  message(WARNING "chmcmd could not run with the help folder as its root (${status}: ${err}); "
                  "the context map of ${PROJECT}.chm names its pages with the build folder")
  execute_process(COMMAND ${CHMCMD} ${PROJECT}.hhp
    WORKING_DIRECTORY ${STAGE_DIR}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
endif()
list(REMOVE_DUPLICATES copied_dirs)
file(REMOVE_RECURSE ${copied_dirs} ${STAGE_DIR}/chmcmd)
set(report "${out}${err}")
if(NOT status EQUAL 0 OR report MATCHES "Warning|Error|rror:|corrupt|exception"
   OR NOT EXISTS ${STAGE_DIR}/${PROJECT}.chm)
  message(FATAL_ERROR "chmcmd could not compile ${PROJECT}.hhp (status ${status}):\n${report}")
endif()
get_filename_component(output_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_dir})
file(COPY_FILE ${STAGE_DIR}/${PROJECT}.chm ${OUTPUT})
execute_process(COMMAND ${STAMP_TOOL} ${OUTPUT} RESULT_VARIABLE stamp_status)
if(NOT stamp_status EQUAL 0)
  message(FATAL_ERROR "could not reset the time stamps of ${OUTPUT}")
endif()
