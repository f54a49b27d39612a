# The page with the program's size in bytes written in: cmake -DPAGE=index.html -DPROGRAM=vornalis.wasm
# -DOUT=FILE -P write_page.cmake
file(SIZE ${PROGRAM} PROGRAM_BYTES)
configure_file(${PAGE} ${OUT} @ONLY)
