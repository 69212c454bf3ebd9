# Loads one scene headless for 120 frames; an exit code other than 0 or an error in the log fails.
execute_process(COMMAND ${GAME} --headless --store "" --scene "${NAME}" --frames 120
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scene '${NAME}' exited with ${rc}:\n${out}${err}")
endif()
if(err MATCHES "error:")
  message(FATAL_ERROR "scene '${NAME}' logged an error:\n${err}")
endif()
message(STATUS "scene '${NAME}' ran 120 frames")
