# The shared libraries of this project's dialects (kordo and the address-space
# stand-in) are built, named and installed alike.
#
#   kordo_add_dialect_library(<name>
#     SOURCES <files...>
#     DEPENDS <tablegen targets...>
#     LINK_LIBS <libraries...>)
#
# builds lib<name>.so from the sources after the TableGen targets, links it
# with MLIR's and LLVM's shared libraries (one copy of MLIR per process) and
# the given libraries, and installs it as MLIRKordo::<name>.

# Gives a dialect library its soname, the include directory a client sees,
# and puts it into the exported package.
function(kordo_install_library target)
  set_target_properties(${target} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    # The libraries find each other next to themselves, and MLIR where it was
    # found at build time: it is usually not on the loader's default path.
    INSTALL_RPATH "$ORIGIN;${LLVM_LIBRARY_DIR}")
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
    $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_features(${target} PUBLIC cxx_std_17)
  install(TARGETS ${target} EXPORT MLIRKordoTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The name a client sees, also for one that adds this tree as a subproject.
  add_library(MLIRKordo::${target} ALIAS ${target})
endfunction()

function(kordo_add_dialect_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;LINK_LIBS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  target_link_libraries(${name} PUBLIC MLIR LLVM ${ARG_LINK_LIBS})
  kordo_install_library(${name})
endfunction()
