# The service library PNQTserv: the exported Qmx functions over the device
# model, with the service's start and stop. The exports are compiled once
# into an object library that the deliverable and the in-process tests
# share; the deliverable shows only the Qmx functions.
set(PNQT_DEFAULT_PIN "9137" CACHE STRING "The PIN the host values start with (four decimal digits)")

add_library(pnqt_service_api OBJECT
  ExportTrace.cpp ServiceCore.cpp System.cpp
  QmxApiSystem.cpp QmxApiPrinter.cpp QmxApiProperty.cpp QmxApiScanner.cpp QmxApiHid.cpp
  QmxApiInstall.cpp QmxApiEnumeration.cpp QmxApiDiscovery.cpp)
target_compile_options(pnqt_service_api PRIVATE ${PNQT_WARNINGS})
target_compile_definitions(pnqt_service_api PRIVATE PNQT_DEFAULT_PIN="${PNQT_DEFAULT_PIN}")
target_include_directories(pnqt_service_api PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(pnqt_service_api PUBLIC pnqt_service_model platform_spooler)

# The Bpd factories are registered at service start once their family's
# list brings them into the model.
get_target_property(pnqt_model_sources pnqt_service_model SOURCES)
foreach(kind Printer Scanner)
  set(pnqt_found ${pnqt_model_sources})
  list(FILTER pnqt_found INCLUDE REGEX "(^|/)Bpd${kind}Factory\\.cpp$")
  if(pnqt_found)
    string(TOUPPER ${kind} upper)
    target_compile_definitions(pnqt_service_api PRIVATE PNQT_HAS_BPD_${upper}_FACTORY)
  endif()
endforeach()

pnqt_deliverable_library(PNQTserv
  SOURCES $<TARGET_OBJECTS:pnqt_service_api>
  LIBS pnqt_service_model platform_spooler)
set_target_properties(PNQTserv PROPERTIES LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/serv.map)
target_link_options(PNQTserv PRIVATE -Wl,--version-script=${CMAKE_CURRENT_SOURCE_DIR}/serv.map)

# Through the loaded library as the communication server calls it, and in
# one process with the test devices of the model.
pnqt_test(service_api_test
  SOURCES QmxApi_test.cpp QmxApiCpd_test.cpp QmxApiDevices_test.cpp testing/ServiceLibrary.cpp
  LIBS pnqt_service_api pnqt_service_testing pnqt_service_model platform_spooler)
if(TARGET service_api_test)
  add_dependencies(service_api_test PNQTserv FakeTransport regedit)
endif()
