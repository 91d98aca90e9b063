# plexant_plugin(HOST): the plug-in for one host major version, built twice
# from the same objects: a static library the unit tests link, and the shared
# library OrventoPlexantAI<HOST> that exports PluginMain and nothing else.
# Builds for hosts 16 and later carry the dialog-manager emulation (dialogmgr).
find_package(pugixml REQUIRED)
# The dialog-manager emulation runs on wxWidgets (GTK 3). The distribution
# ships it as shared libraries only, so the newer builds link it shared.
find_package(wxWidgets REQUIRED COMPONENTS core base)

# The plug-in's subsystems, one folder of source/ each, in the order of the
# layers in source/LAYERS (the unit tests have one folder of tests/ each, by
# the same names).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/source/LAYERS)
file(STRINGS ${CMAKE_SOURCE_DIR}/source/LAYERS plexant_layers REGEX "^[^#]")
set(PLEXANT_SUBSYSTEMS)
foreach(layer IN LISTS plexant_layers)
  separate_arguments(folders UNIX_COMMAND "${layer}")
  list(APPEND PLEXANT_SUBSYSTEMS ${folders})
endforeach()

function(plexant_plugin HOST)
  set(sources)
  foreach(dir IN LISTS PLEXANT_SUBSYSTEMS)
    if(dir STREQUAL "dialogmgr" AND HOST LESS 16)
      continue()
    endif()
    file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/source/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()

  set(objects plexant_objects_${HOST})
  add_library(${objects} OBJECT ${sources})
  target_include_directories(${objects} PUBLIC ${CMAKE_SOURCE_DIR}/source)
  target_compile_definitions(${objects} PUBLIC PLEXANT_HOST_VERSION=${HOST})
  target_link_libraries(${objects} PUBLIC hostsdk portsdk pugixml::pugixml ${CMAKE_DL_LIBS})
  set_target_properties(${objects} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(NOT HOST LESS 16)
    # wx's headers as system headers: the project's warnings stay on its own code.
    target_include_directories(${objects} SYSTEM PUBLIC ${wxWidgets_INCLUDE_DIRS})
    target_compile_options(${objects} PUBLIC ${wxWidgets_CXX_FLAGS})
    target_compile_definitions(${objects} PUBLIC ${wxWidgets_DEFINITIONS})
    # The toolkit's bitmaps are cairo image surfaces: the image suite reads and
    # writes an open drawer's pixels in them directly.
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(PLUGIN_CAIRO REQUIRED IMPORTED_TARGET cairo)
    target_link_libraries(${objects} PUBLIC ${wxWidgets_LIBRARIES} PkgConfig::PLUGIN_CAIRO)
  endif()

  add_library(plexant_core_${HOST} STATIC $<TARGET_OBJECTS:${objects}>)
  target_link_libraries(plexant_core_${HOST} PUBLIC ${objects})

  set(plugin OrventoPlexantAI${HOST})
  add_library(${plugin} MODULE $<TARGET_OBJECTS:${objects}>)
  target_link_libraries(${plugin} PRIVATE ${objects})
  set_target_properties(${plugin} PROPERTIES PREFIX "" SUFFIX ".so"
    LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/plugin.map)
  target_link_options(${plugin} PRIVATE -Wl,--version-script=${CMAKE_SOURCE_DIR}/cmake/plugin.map ${PLEXANT_MODULE_NO_UNDEFINED})
  add_dependencies(${plugin} plexant_resources)
endfunction()
