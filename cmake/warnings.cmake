# Warnings are errors in every target of the project (its C++; a Windows resource script takes none).
function(vornalis_warnings target)
  target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:-Wall;-Wextra;-Wpedantic;-Wshadow;-Wconversion;-Werror>")
endfunction()
