// CScreenTester: the center started with "/TJ=<screen>[:<arg>]" shows one of
// its screens by number (a dialog, a message box, the main dialog on a page
// with its first actions scripted, a state of the advanced settings sheet,
// a task dialog), waits until it is closed and ends, without the normal
// main window.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/QzvProduct.h"

class AIOMainDlg;

class CScreenTester {
 public:
  CScreenTester() = default;
  virtual ~CScreenTester() = default;
  CScreenTester(const CScreenTester&) = delete;
  CScreenTester& operator=(const CScreenTester&) = delete;

  // TRUE when the line holds "/TJ=" (any case); the numbers are then read.
  BOOL ParseCommandLine(const char* commandLine);
  // Shows the screen and returns when it was closed; an unknown number
  // gets a message that names it as typed.
  void ShowScreen(int screen, int arg);

  // Each TRUE when the number is one of its group (after the screen was
  // shown and closed), FALSE with nothing shown otherwise.
  BOOL ShowDialogScreen(int screen);
  BOOL ShowMessageScreen(int screen);
  BOOL ShowMainDialogScreen(int screen, int arg, AIOMainDlg* dlg);
  BOOL ShowDropDownScreen(int screen, AIOMainDlg* dlg);
  BOOL ShowSheetScreen(int screen);
  BOOL ShowSheetListScreen(int screen);
  BOOL ShowTaskDialogScreen(int screen);

  // The advanced settings sheet on default records: kind 0 scan only, 1
  // with the paper page; page 0 scan, 1 image, 2 quality, 3 paper.
  void RunSheet(int kind, int page);

  int m_nScreen = 0;
  int m_nScreenArg = 0;
  CString m_strScreen;
  CString m_strScreenArg;

 private:
  void RunPrintSheet();

  QzvProduct m_product;
};
