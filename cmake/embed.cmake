# Message catalogues: every resources/i18n/<set>/<locale>.all.json is
# compressed with gzip at build time by the host tool qn-embed and compiled
# into the library `qn_catalogues` as byte arrays. Nothing is read from disk
# at run time.
add_executable(qn-embed ${CMAKE_SOURCE_DIR}/tools/embed/main.cpp)
target_link_libraries(qn-embed PRIVATE ZLIB::ZLIB nlohmann_json::nlohmann_json)

file(GLOB QN_SDK_CATALOGUES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/i18n/sdk/*.all.json)
file(GLOB QN_PLUGIN_CATALOGUES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/i18n/plugin/*.all.json)
set(QN_CATALOGUES_SOURCE ${CMAKE_BINARY_DIR}/generated/embedded_catalogues.cpp)
add_custom_command(
  OUTPUT ${QN_CATALOGUES_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND qn-embed ${QN_CATALOGUES_SOURCE}
          --set qn::sdk::i18n::SdkCatalogueFiles i18n/resources/ ${QN_SDK_CATALOGUES}
          --set qn::plugin::i18n::PluginCatalogueFiles plugin/i18n/resources/ ${QN_PLUGIN_CATALOGUES}
  DEPENDS qn-embed ${QN_SDK_CATALOGUES} ${QN_PLUGIN_CATALOGUES}
  COMMENT "Compressing the message catalogues"
  VERBATIM)
add_library(qn_catalogues STATIC ${QN_CATALOGUES_SOURCE})
target_include_directories(qn_catalogues PRIVATE ${CMAKE_SOURCE_DIR}/src)
# The library that holds the catalogue stores links the data.
if(TARGET qn)
  target_link_libraries(qn PUBLIC qn_catalogues)
endif()
