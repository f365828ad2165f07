# The training step of vek's profile-guided build:
#   cmake -DVEK=instrumented-vek -DPROFILE_DIR=dir -DSOURCES=list -DEXPECTED=list
#         -DC_SOURCES=list -DSTAMP=file -P train.cmake
# Compiles every source of the SOURCES list (one path a line) with the
# instrumented vek, and of the C_SOURCES list with vek -c (C mode), in the source's own folder (an #include "file" is opened as
# written), output and console text thrown away. A source vek rejects still
# trains the paths it went through, so a run's status is not looked at. The
# profiles of an earlier training are removed first: GCC would add the new
# counts to them.
#
# A training that leaves a profile missing fails the build, loudly: the
# compiler built without it would be slower than it should be, and nothing
# else would show it. (-DVEK_PROFILE_GUIDED=OFF builds an unguided vek.)
file(REMOVE_RECURSE ${PROFILE_DIR})
file(MAKE_DIRECTORY ${PROFILE_DIR})
file(REMOVE ${STAMP})
function(train list)
  file(STRINGS ${list} sources)
  foreach(source ${sources})
    get_filename_component(folder ${source} DIRECTORY)
    execute_process(COMMAND ${VEK} ${ARGN} INPUT_FILE ${source} OUTPUT_FILE /dev/null
                    ERROR_FILE /dev/null WORKING_DIRECTORY ${folder} RESULT_VARIABLE status)
  endforeach()
endfunction()
train(${SOURCES})
if(C_SOURCES)
  train(${C_SOURCES} -c)
endif()

file(STRINGS ${EXPECTED} expected)
set(missing "")
foreach(name ${expected})
  if(NOT EXISTS ${PROFILE_DIR}/${name})
    list(APPEND missing ${name})
  endif()
endforeach()
if(missing)
  file(GLOB_RECURSE written RELATIVE ${PROFILE_DIR} ${PROFILE_DIR}/*)
  message(FATAL_ERROR "vek's training wrote no profile named ${missing} in ${PROFILE_DIR} "
                      "(it wrote: ${written}). Configure with -DVEK_PROFILE_GUIDED=OFF "
                      "for a build without profiles.")
endif()
file(TOUCH ${STAMP})
