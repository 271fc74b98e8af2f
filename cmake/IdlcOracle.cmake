# Compiles our IDL with Cyclone's idlc into C types, topic descriptors and type information, and
# adds them to a target: libddsc's own serializer and idlc's output are the independent oracles
# of the CDR tests and the baseline of the CDR benchmark.
find_program(IDLC_EXECUTABLE idlc REQUIRED)

function(dravik_idlc_oracle target)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/idlc_${target})
  set(srcs)
  foreach(idl go2/davazad_go hg/davazad_hg)
    get_filename_component(stem ${idl} NAME)
    add_custom_command(
      OUTPUT ${dir}/${stem}.c ${dir}/${stem}.h
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${IDLC_EXECUTABLE} -l c -o ${dir} ${PROJECT_SOURCE_DIR}/idl/${idl}.idl
      DEPENDS ${PROJECT_SOURCE_DIR}/idl/${idl}.idl
      COMMENT "idlc ${idl}.idl"
      VERBATIM)
    list(APPEND srcs ${dir}/${stem}.c)
  endforeach()
  target_sources(${target} PRIVATE ${srcs})
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
