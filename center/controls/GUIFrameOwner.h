// What a frame asks of the window that made it and keeps it: the album for
// its pages, a page of the center for its 3D picture frames. A frame finds
// this side of its owner at run time; an owner without it (a dialog that
// shows one stand-alone picture frame) is left out of those calls, and the
// frame keeps the fit it was given.
#pragma once

class CGUIFrameCtrl;

class CGUIFrameOwner {
 public:
  // Makes `frame` the one active frame, repainting and telling the host
  // when `notify` is set.
  virtual void MakeActiveFrame(CGUIFrameCtrl* frame, int notify) = 0;
  // The fit of pictures that arrive without settings: 1 fill, 0 whole.
  virtual int GetShowFullImage() = 0;
  // Tells the host which frame is active now.
  virtual void PostFrameSelected() = 0;
  // Forgets the file last dropped on a single frame.
  virtual void ClearLastFileDropStr() = 0;

 protected:
  ~CGUIFrameOwner() = default;
};
