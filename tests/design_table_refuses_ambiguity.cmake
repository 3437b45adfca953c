# A design whose connections uic and design_table could read differently must stop the build:
# one control's signal bound twice, or two controls bound to one handler of the window.
#   cmake -DGENERATOR=<design_table> -DDESIGN=<Unit38.ui> -DWORK=<folder> -P <this file>
file(READ ${DESIGN} design)
string(
  REGEX
    MATCH
    "<connection>[^<]*<sender>([A-Za-z0-9]+)</sender>[^<]*<signal>clicked\\(\\)</signal>[^<]*<receiver>([A-Za-z0-9]+)</receiver>[^<]*<slot>([A-Za-z0-9]+)\\(\\)</slot>[^<]*</connection>"
    bound
    "${design}")
if(NOT bound)
  message(FATAL_ERROR "the design binds no click to a handler of its window")
endif()
set(sender ${CMAKE_MATCH_1})
set(form ${CMAKE_MATCH_2})
set(slot ${CMAKE_MATCH_3})
string(REPLACE "<sender>${sender}</sender>" "<sender>Other${sender}</sender>" shared "${bound}")
string(REPLACE "<slot>${slot}()</slot>" "<slot>Other${slot}()</slot>" twice "${bound}")

foreach(case twice shared)
  string(REPLACE "${bound}" "${bound}${${case}}" ambiguous "${design}")
  file(WRITE ${WORK}/${case}.ui "${ambiguous}")
  execute_process(
    COMMAND ${GENERATOR} ${WORK}/${case}.ui ${WORK}/${case}.h ${WORK}/${case}_handlers.h
    RESULT_VARIABLE status
    ERROR_VARIABLE said)
  if(status EQUAL 0)
    message(FATAL_ERROR "design_table accepted a design with ${case}: ${${case}}")
  endif()
  message(STATUS "${case}: ${said}")
endforeach()

# The design itself passes.
execute_process(
  COMMAND ${GENERATOR} ${DESIGN} ${WORK}/design.h ${WORK}/design_handlers.h
  RESULT_VARIABLE status
  ERROR_VARIABLE said)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "design_table refused the design: ${said}")
endif()
