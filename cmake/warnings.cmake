# The warnings every source of the project is built with, the build tools' included.
add_library(vantro_warnings INTERFACE)
target_compile_options(vantro_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
  -Wno-sign-conversion -Wformat=2 -Wno-format-nonliteral)
if(VANTRO_WERROR)
  target_compile_options(vantro_warnings INTERFACE -Werror)
endif()
target_include_directories(vantro_warnings INTERFACE ${PROJECT_SOURCE_DIR})

# Compiler flags every target of the programs, the tests and the benchmarks shares.
add_library(vantro_flags INTERFACE)
target_link_libraries(vantro_flags INTERFACE vantro_warnings)
if(VANTRO_SANITIZE)
  target_compile_options(vantro_flags INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  target_link_options(vantro_flags INTERFACE -fsanitize=address,undefined)
endif()
if(VANTRO_THREAD_SANITIZE)
  target_compile_options(vantro_flags INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(vantro_flags INTERFACE -fsanitize=thread)
endif()
target_compile_definitions(vantro_flags INTERFACE VANTRO_VERSION="${PROJECT_VERSION}")

# Loading and relocating the shared C++ runtime costs every start about a millisecond; a build
# for a system without a C++ runtime of its own, or one measuring the start without it, can link
# the parts the programs use into them. Off by default, and off in the Debian package: there the
# distribution's runtime, and its security updates, serve every program alike. The sanitizer
# builds always keep it shared.
option(VANTRO_STATIC_CXX_RUNTIME "Link the programs with the C++ runtime statically" OFF)

function(vantro_target_defaults target)
  target_link_libraries(${target} PRIVATE vantro_flags)
  vantro_use_pch(${target})
  if(VANTRO_STATIC_CXX_RUNTIME AND NOT VANTRO_SANITIZE AND NOT VANTRO_THREAD_SANITIZE
     AND NOT VANTRO_FUZZ)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
