# The hardening Debian builds its own packages with (dpkg-buildflags with hardening=+all), for
# every compile and link of the programs and their tests: stack protector, _FORTIFY_SOURCE
# where the compiler optimises, format checks, PIE, read-only relocations bound at start, stack
# clash protection and the processor's branch protection (CET on x86-64, PAC and BTI on arm64).
# For Windows, what MinGW-w64 has of it: the stack protector and _FORTIFY_SOURCE (linked
# statically), ASLR with high-entropy addresses and DEP. The sanitizers, the fuzzer and
# WebAssembly bring their own checks and go without.
if(EMSCRIPTEN
   OR HALVEX_SANITIZE
   OR HALVEX_FUZZ)
  return()
endif()
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
add_link_options(-fstack-protector-strong)
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
if(WIN32)
  add_link_options(-Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat)
  return()
endif()
add_compile_options(-fstack-clash-protection)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
add_link_options(-Wl,-z,relro -Wl,-z,now)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
  add_compile_options(-fcf-protection)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  add_compile_options(-mbranch-protection=standard)
endif()
