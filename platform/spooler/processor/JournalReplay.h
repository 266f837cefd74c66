// Plays one page of a checked page journal into a device context with the
// drawing calls of the platform's GDI: state records set the context's
// state, object records create pens, brushes and fonts under their journal
// indices, path records build a path that fill, stroke and clip records
// use, and bitmap, blend, pattern and text records draw. Records the
// context has no use for (page framing, miter limit, colour adjustment)
// are passed over. Objects live until the page ends or the journal deletes
// them. The context's mapping places the page; clip paths are mapped with
// it.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/spooler/journal/JournalReader.h"

#include <map>
#include <vector>

namespace platform::spooler::processor {

class JournalReplay {
 public:
  explicit JournalReplay(HDC dc) : dc_(dc) {}
  // A page played into part of the sheet: `area` (device units, kept by
  // the caller) bounds every clip of the page, its reset included.
  JournalReplay(HDC dc, HRGN area);
  ~JournalReplay();
  JournalReplay(const JournalReplay&) = delete;
  JournalReplay& operator=(const JournalReplay&) = delete;

  // Plays the page's records; false (with the last error) when a drawing
  // call of the context fails.
  bool playPage(const qemf::JournalReader& journal, const qemf::Page& page);

 private:
  using Figure = std::vector<POINT>;
  struct PathFigure {
    Figure points;
    bool closed = false;
  };

  void play(const qemf::Record& record);
  void addObject(DWORD index, HGDIOBJ object);
  void deleteObject(DWORD index);
  HRGN pathRegion() const;
  void fillPath();
  void strokePath();
  void drawBitmap(const qemf::Record& record);
  void blendBitmap(const qemf::Record& record);
  void drawText(const qemf::Record& record);

  void selectClip(HRGN region);

  HDC dc_;
  HRGN area_ = nullptr;
  std::map<DWORD, HGDIOBJ> objects_;
  std::vector<PathFigure> path_;
  // The records of the path being built, as they stand (curves unflattened),
  // for fills through the context's own path.
  std::vector<const qemf::Record*> pathRecords_;
  POINT current_{0, 0};
  int fillMode_ = ALTERNATE;
  bool failed_ = false;
};

}  // namespace platform::spooler::processor
