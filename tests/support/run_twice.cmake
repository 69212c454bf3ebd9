# Runs two scenarios one after the other on one store file, which starts absent: what the first
# saves, the second must find. Fails on either run's failure.
file(REMOVE "${STORE}" "${STORE}-wal" "${STORE}-shm" "${STORE}.lock")
foreach(scenario IN ITEMS "${FIRST}" "${SECOND}")
  execute_process(COMMAND ${GAME} --headless --store "${STORE}" --scenario "${scenario}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    file(REMOVE "${STORE}" "${STORE}-wal" "${STORE}-shm" "${STORE}.lock")
    message(FATAL_ERROR "${scenario} on ${STORE} exited with ${rc}:\n${out}${err}")
  endif()
  message(STATUS "${scenario}: ${out}")
endforeach()
file(REMOVE "${STORE}" "${STORE}-wal" "${STORE}-shm" "${STORE}.lock")
