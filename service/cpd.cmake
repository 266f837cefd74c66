# The Cpd devices (printer, scanner, operator panel) with their states,
# interfaces and factories, the print writer, and the tasks of the print
# road (job start and end, NUL flush, true end of job, alerts, cache, device
# summary) with the job-state store of the job entry points.
target_sources(pnqt_service_model PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ServiceSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpdPrinter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpdPrinterInterface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpdPrinterFactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpdPrinterState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpdPrinterClosed.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpdPrinterOpen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpdPrinterPrinting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpdPrinterPrintingError.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpdPrinterPrintCanceled.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Mwo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StartPrintJobTask.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpdStartPrintJobTask.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EndPrintJobTask.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpdEndPrintJobTask.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CancelPrintJobTask.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpdTrueEndOfJobPrintTask.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JobState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JobStateStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrinterAlertTask.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpdPrinterAlertTask.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CacheTask.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DcSummaryTask.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpdScanner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpdScannerInterface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpdScannerFactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpdScannerState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpdScannerClosed.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpdScannerOpen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpdScannerScanning.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpdScannerCancel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpdScannerEndJobPending.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpdHid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpdHidInterface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpdHidFactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpdHidState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpdHidClosed.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpdHidOpen.cpp)

if(TARGET service_test)
  target_sources(service_test PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Mwo_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CpdPrinter_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PrinterAlertTask_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PrintJobTasks_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CpdScanner_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CpdHid_test.cpp)
endif()
