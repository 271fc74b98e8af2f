# Compiles our IDL with Cyclone's idlc into C types, topic descriptors and type information, once,
# as the library `idlc_oracle`: libddsc's own serializer over these types and idlc's output are
# the independent oracles of the tests and the baseline of the CDR benchmark.
find_program(IDLC_EXECUTABLE idlc REQUIRED)

set(idlc_dir ${CMAKE_BINARY_DIR}/idlc_oracle)
set(idlc_sources)
foreach(idl go2/davazad_go hg/davazad_hg)
  get_filename_component(stem ${idl} NAME)
  add_custom_command(
    OUTPUT ${idlc_dir}/${stem}.c ${idlc_dir}/${stem}.h
    COMMAND ${CMAKE_COMMAND} -E make_directory ${idlc_dir}
    COMMAND ${IDLC_EXECUTABLE} -l c -o ${idlc_dir} ${PROJECT_SOURCE_DIR}/idl/${idl}.idl
    DEPENDS ${PROJECT_SOURCE_DIR}/idl/${idl}.idl
    COMMENT "idlc ${idl}.idl"
    VERBATIM)
  list(APPEND idlc_sources ${idlc_dir}/${stem}.c)
endforeach()
add_library(idlc_oracle STATIC ${idlc_sources})
target_include_directories(idlc_oracle PUBLIC ${idlc_dir})
target_link_libraries(idlc_oracle PUBLIC CycloneDDS::ddsc)
