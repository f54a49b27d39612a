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
