# SPDX-License-Identifier: MIT
# Runs fieldlines-replay on one script and compares its exit status and the SHA-256
# of its call log with the expected ones.
#   cmake -DREPLAY=... [-DEMULATOR=...] -DSCRIPT=... [-DLOAD=...] [-DARGS=...]
#         -DSTATUS=N -DSHA256=... -DOUT=... -P check_log.cmake
set(command ${EMULATOR} ${REPLAY} --script ${SCRIPT} --log ${OUT})
if(LOAD)
  list(APPEND command --load ${LOAD})
endif()
list(APPEND command -- ${ARGS})
execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL STATUS)
  message(FATAL_ERROR "${SCRIPT}: exit status ${status}, not ${STATUS}\n${errors}")
endif()
file(SHA256 ${OUT} sha)
if(NOT sha STREQUAL SHA256)
  message(FATAL_ERROR "${SCRIPT}: the log ${OUT} has SHA-256 ${sha}, not ${SHA256}")
endif()
