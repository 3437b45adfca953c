# Without a display the program says so in one line and ends with status 1, for a missing
# DISPLAY and for one that does not answer.
#   cmake -DPROGRAM=<Project31> -P start_without_display.cmake
foreach(display "" ":987")
  if(display STREQUAL "")
    set(setting --unset=DISPLAY)
  else()
    set(setting DISPLAY=${display})
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${setting} --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
            XDG_RUNTIME_DIR=${CMAKE_CURRENT_BINARY_DIR} ${PROGRAM}
    RESULT_VARIABLE status
    ERROR_VARIABLE errors
    OUTPUT_VARIABLE output
    TIMEOUT 240)
  string(REGEX MATCHALL "\n" newlines "${errors}")
  list(LENGTH newlines lines)
  if(NOT status EQUAL 1
     OR NOT lines EQUAL 1
     OR NOT errors MATCHES "no display could be opened")
    message(FATAL_ERROR "DISPLAY='${display}': status ${status}, ${lines} lines:\n${errors}")
  endif()
endforeach()
