# The calculations on the command line, as a user runs them: no display at all, the separator
# of the locale the environment names (a comma under de_DE), a failure's message on standard
# error with status 1, a wrong usage with status 2.
#   cmake -DPROGRAM=<Project31> -P command_line.cmake
function(run expected_status expected_output expected_errors)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=LC_NUMERIC
            --unset=LANG ${ENVIRONMENT} ${PROGRAM} ${ARGN}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    TIMEOUT 240)
  if(NOT status STREQUAL expected_status
     OR NOT output STREQUAL expected_output
     OR NOT errors MATCHES "${expected_errors}")
    message(FATAL_ERROR "halvex ${ARGN} (${ENVIRONMENT}): status ${status}, "
                        "output '${output}', errors '${errors}'")
  endif()
endfunction()

set(ENVIRONMENT LC_ALL=C.UTF-8)
run(0 "1.4728000164032\n" "^$" buy-stop 1.4700 0.0014)
run(0 "14.7000007629395\n" "^$" -- pips 1.47)
run(1 "" "^'x' ist kein gültiger Gleitkommawert.\n$" sell-stop -1.47 x)
run(2 "" "unknown command 'buy'.*Usage:" buy 1.47 0.0014)
run(2 "" "sell-stop takes two operands" sell-stop 1.47)
set(ENVIRONMENT LC_ALL=de_DE.UTF-8)
run(0 "1,4728000164032\n" "^$" buy-stop 1,4700 0,0014)
set(ENVIRONMENT LC_ALL= LANG=de_DE.UTF-8)
run(0 "14,7000007629395\n" "^$" pips 1,47)
