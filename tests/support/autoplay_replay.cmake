# Two autoplay runs with one seed, each on a store file of its own that starts absent: their lines
# must be the same, and the stores they leave must hold the same keys, types and values (not the
# same bytes: the store's writer groups saves into commits by the wall clock).
foreach(run IN ITEMS 1 2)
  set(store "${STORE}.${run}")
  file(REMOVE "${store}" "${store}-wal" "${store}-shm" "${store}.lock")
  execute_process(COMMAND ${GAME} --autoplay --headless --levels ${LEVELS} --seed ${SEED} --store "${store}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out${run} ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "autoplay run ${run} exited with ${rc}:\n${out${run}}${err}")
  endif()
endforeach()
foreach(run IN ITEMS 1 2)
  execute_process(COMMAND ${DUMP} "${STORE}.${run}" RESULT_VARIABLE dumped OUTPUT_VARIABLE held${run}
                  ERROR_VARIABLE why)
  if(NOT dumped EQUAL 0)
    message(FATAL_ERROR "the store of run ${run} cannot be read: ${why}")
  endif()
endforeach()
file(REMOVE "${STORE}.1" "${STORE}.1-wal" "${STORE}.1-shm" "${STORE}.1.lock"
            "${STORE}.2" "${STORE}.2-wal" "${STORE}.2-shm" "${STORE}.2.lock")
if(NOT out1 STREQUAL out2)
  message(FATAL_ERROR "two runs with seed ${SEED} told different stories:\n--- first\n${out1}--- second\n${out2}")
endif()
if(NOT out1 MATCHES "autoplay: the run is over")
  message(FATAL_ERROR "no closing line:\n${out1}")
endif()
if(NOT held1 STREQUAL held2 OR held1 STREQUAL "")
  message(FATAL_ERROR "two runs with seed ${SEED} left different stores:\n--- first\n${held1}--- second\n${held2}")
endif()
message(STATUS "${out1}")
