# The hardening Debian gives its programs, on every build of ours that runs on a user's machine: checked
# buffer functions, a stack protector, a position-independent program, relocations made read-only and
# bound at start; and where the compiler has it for the target, stack clash protection. (Control-flow
# protection would be lost at the link: Debian 12's C start-up files are built without it.) The sanitizer and fuzzing builds go without (the sanitizers check more, and the checked
# functions hide calls from them), as does the browser's, where none of it applies.
if(NOT VORNALIS_SANITIZE AND NOT VORNALIS_FUZZ AND NOT EMSCRIPTEN)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  # The checked functions need the optimiser; a Debug build has none, and the compiler warns.
  add_compile_options(-fstack-protector-strong "$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
  include(CheckCXXCompilerFlag)
  check_cxx_compiler_flag(-fstack-clash-protection HAVE_STACK_CLASH_PROTECTION)
  if(HAVE_STACK_CLASH_PROTECTION)
    add_compile_options(-fstack-clash-protection)
  endif()
  if(WIN32)
    # MinGW's protector and checked functions are in libssp, which the driver links (statically, for the
    # one-file program) when told of them.
    add_link_options(-fstack-protector-strong)
  else()
    add_link_options(-Wl,-z,relro,-z,now)
  endif()
endif()
