# The Bpd printer and scanner of the device model: their states and tasks,
# the object-store request task and the scan job watchdog.
target_sources(pnqt_service_model PRIVATE
  BpdScanMessages.cpp BpdScanJobParameters.cpp ObjectStoreBidiTask.cpp
  BpdScanner.cpp BpdScannerState.cpp BpdScannerClosed.cpp BpdScannerOpen.cpp BpdScannerScanning.cpp
  BpdScannerInterface.cpp BpdScannerFactory.cpp
  BpdScanAsyncDataTask.cpp BpdScanStartJobTask.cpp BpdScanEndJobTask.cpp ScanJobWatchdog.cpp
  BpdPrinter.cpp BpdPrinterState.cpp BpdPrinterClosed.cpp BpdPrinterOpen.cpp BpdPrinterPrinting.cpp
  BpdPrinterPrintingError.cpp BpdPrinterPrintCanceled.cpp BpdPrinterInterface.cpp BpdPrinterFactory.cpp
  BpdStartPrintJobTask.cpp BpdTcpJobHeaderTask.cpp BpdNamePrintJobTask.cpp BpdEndPrintJobTask.cpp)
if(TARGET service_test)
  target_sources(service_test PRIVATE
    BpdScanMessages_test.cpp ObjectStoreBidiTask_test.cpp BpdScanAsyncDataTask_test.cpp BpdScanner_test.cpp
    ScanJobWatchdog_test.cpp
    BpdPrinter_test.cpp)
endif()

# The Bpd devices through the loaded service library, its stop and new
# start included, join the service library's test program, which the
# library's own list makes after this one.
function(pnqt_bpd_service_library_tests)
  if(TARGET service_api_test)
    target_sources(service_api_test PRIVATE QmxApiBpd_test.cpp)
  endif()
endfunction()
cmake_language(DEFER CALL pnqt_bpd_service_library_tests)
