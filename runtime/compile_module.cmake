# Compiles one library source with vek as C (in its own folder, so that its
# #include names resolve there) and makes the module a library file.
# Any report from the compiler fails the build.
get_filename_component(dir ${SOURCE} DIRECTORY)
get_filename_component(module_dir ${MODULE} DIRECTORY)
file(MAKE_DIRECTORY ${module_dir})
execute_process(COMMAND ${VEK} -c ${SOURCE} WORKING_DIRECTORY ${dir} OUTPUT_FILE ${MODULE}
                ERROR_VARIABLE console RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR console MATCHES "\\*\\*\\*\\* |open failure")
  message(FATAL_ERROR "vek failed on ${SOURCE} (status ${status}):\n${console}")
endif()
execute_process(COMMAND ${VEK2NASM} -L ${NAME} -o ${OUTPUT} ${MODULE} RESULT_VARIABLE status
                ERROR_VARIABLE messages)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "vek2nasm -L failed on ${MODULE}:\n${messages}")
endif()
