# The core's digits must not depend on the C library's locale, which the toolkit sets from the
# environment at start: no strtod-, printf- or scanf-like call and no locale machinery may be
# linked into it.
execute_process(
  COMMAND ${NM} -C --undefined-only ${CORE_LIBRARY}
  OUTPUT_VARIABLE symbols
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "nm could not read ${CORE_LIBRARY}")
endif()
string(
  REGEX MATCHALL
        "[^\n]*(strto|printf|scanf|locale|atof|stod|stof|stold|to_string|ostream|istream)[^\n]*"
        found "${symbols}")
if(found)
  message(FATAL_ERROR "the core calls locale-dependent code:\n${found}")
endif()
