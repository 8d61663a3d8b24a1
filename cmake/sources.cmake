# A library is every source file of the folders it names; a new file needs no CMake edit.
function(vantro_library name)
  set(sources)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC vantro_flags)
    vantro_use_pch(${name})
    if(VANTRO_FUZZ)
      # Coverage for libFuzzer in the libraries the fuzz targets link, and in nothing that
      # links them: the tests and programs of the same tree compile without it.
      target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
  else()
    # A folder of headers only (or one still empty) is a library of nothing but its links.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE vantro_flags)
  endif()
endfunction()

# Links a library to the layer below it, whatever kind of library it is.
function(vantro_link_below name below)
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${below})
  else()
    target_link_libraries(${name} PUBLIC ${below})
  endif()
endfunction()
