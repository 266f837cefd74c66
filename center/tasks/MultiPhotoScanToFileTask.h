// MultiPhotoScanToFileTask: several photos laid side by side on the glass,
// scanned in one pass and stored one file each in a folder. The scan core
// cuts the photos out of the scan by the caller's rectangles into JPEG
// files of the temporary folder; the task moves them into the folder as
// IMAGE1.JPG, IMAGE2.JPG ... or, with the dialog flag, shows each in the
// picture dialog, where the person names, types and turns it, and moves
// or converts it accordingly. Moves and deletes are the shell's, so a move
// onto an existing file asks the shell's replace question. Whatever way a
// run ends, no photo file of it stays in the temporary folder. The center's
// multi-photo scan creates it.
#pragma once

#include "center/tasks/BaseScanTask.h"

class MultiPhotoScanToFileTask : public CBaseScanTask {
 public:
  MultiPhotoScanToFileTask();
  ~MultiPhotoScanToFileTask() override;

  // "MultiPhoto Scan To File Task!": intent, use, area, the photo count
  // (1 to SC_MAX_SEGMENTS), the caller's rectangle block ({left, top,
  // right, bottom} in inches; taken over and freed, may be null), the
  // folder, the dialog flag and the device. 0 when the count or the block
  // is refused: the task then holds no rectangles and its run gives 16.
  int SetTaskParams(int intent, int use, AIO_SCAN_AREA area, int photoCount, HGLOBAL rectangles, CString folder,
                    int dialogFlag, const char* printer) override;
  BOOL TranslateSettings() override;
  int DoTask(CAIOReturn* result) override;

  int ScanPhotos(CAIOReturn* result);
  int MovePhotosToFolder();
  int SaveEachPhotoWithDialog();
  // One shell move (FO_MOVE) or delete (FO_DELETE) of `source`; 1 when the
  // shell answered 0.
  int PhotoFileOperation(const CString& target, const CString& source, UINT operation);
  // Also removes the photo files the run left in the temporary folder.
  void FreePhotoArrays();

  // The folder + "IMAGE" + n + ".JPG".
  CString NumberedTargetName(int number) const;
  int PhotoCount() const { return m_nPhotoCount; }
  // The held rectangles {left, top, width, height}, or null.
  const SC_FRECT* Rectangles() const { return m_pRectangles; }
  const CString& Folder() const { return m_strFolder; }
  int DialogFlag() const { return m_bDialog; }

 private:
  // The photo file of photo `index` (from 0), or null when it has none.
  const char* PhotoFile(int index) const;
  void RemoveLeftPhotoFiles();
  void FreeRectangles();

  int m_nPhotoCount = 0;
  HGLOBAL m_hRectangles = nullptr;
  SC_FRECT* m_pRectangles = nullptr;
  int m_nRectangles = 0;  // the entries of the rectangle array
  CString m_strFolder;
  // The scan core's name buffers, count x MAX_PATH bytes in one block.
  HGLOBAL m_hNames = nullptr;
  char (*m_pNames)[MAX_PATH] = nullptr;
  int m_nNames = 0;
  int m_bDialog = 0;
};
