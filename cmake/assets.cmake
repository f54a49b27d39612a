# Builds a generated binary file into the program as a const byte array named SYMBOL; the source file
# that defines it is returned in OUT_VAR.
function(vornalis_embed input symbol out_var)
  set(output ${CMAKE_BINARY_DIR}/generated/${symbol}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND embed ${input} ${output} ${symbol}
    DEPENDS embed ${input}
    COMMENT "Embedding ${symbol}"
    VERBATIM)
  set(${out_var} ${output} PARENT_SCOPE)
endfunction()

# A count the code names in gfx/layout.h (PageCount, TuneCount), so that the build makes as many pages'
# proofs and tunes as the program reads.
function(vornalis_count name out_var)
  set(layout ${CMAKE_SOURCE_DIR}/gfx/layout.h)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${layout})
  file(STRINGS ${layout} line REGEX "^constexpr int ${name} = [0-9]+;$")
  if(NOT line)
    message(FATAL_ERROR "gfx/layout.h names no ${name}")
  endif()
  string(REGEX MATCH "= ([0-9]+)" count "${line}")
  set(${out_var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
vornalis_count(PageCount VORNALIS_PAGE_COUNT)
vornalis_count(TuneCount VORNALIS_TUNE_COUNT)
