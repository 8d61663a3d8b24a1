# A build of the programs alone (the Debian package's) parses the standard headers that nearly
# every source includes once: every library and program reuses one precompiled header. The
# other builds leave it off, so that a source missing an include of its own still fails there.
option(VANTRO_PCH "Precompile the standard headers most sources include" OFF)
if(VANTRO_PCH)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/precompiled_headers.cpp CONTENT "")
  add_library(vantro_pch OBJECT ${PROJECT_BINARY_DIR}/precompiled_headers.cpp)
  target_link_libraries(vantro_pch PRIVATE vantro_flags)
  target_precompile_headers(vantro_pch PRIVATE <algorithm> <array> <cstdint> <cstdio>
    <filesystem> <optional> <span> <string> <string_view> <vector>)
endif()

function(vantro_use_pch target)
  if(VANTRO_PCH)
    target_precompile_headers(${target} REUSE_FROM vantro_pch)
  endif()
endfunction()
