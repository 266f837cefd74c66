// The lowest link of a Cpd scanner connection: it owns the scanner
// interface's bulk-out pipe (each write opens it, writes one packet and
// closes it) and bulk-in pipe (open while the adapter is open, read packet
// by packet on the adapter's reader thread, every packet handed up to the
// ESC data protocol). A failed read tells the chain above that the
// connection is lost (Usb1ConnectionLostVisitor); the session above finds
// the scanner again. Made by Usb1CpdScanConnectionFactory.
//
// The reader thread is never killed: close sets the stop flag, ends the
// pending read through the pipe's cancel event and joins the thread with a
// bounded wait.
//
// Lock order: openLock (open, close, destruction), then writeLock (one
// write at a time on the bulk-out pipe). The reader thread takes neither.
#pragma once

#include "service/model/frame/LinkedComponent.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class OverlappedFile;
class Runnable;
class Thread;

class Usb1CpdScanAdapter : public LinkedComponent {
 public:
  // How long close waits for the reader thread.
  static constexpr DWORD kReaderEndWait = 3000;
  // Empty bulk-in transfers in a row after which the pipe counts as broken:
  // a device that answers every read at once with nothing would otherwise
  // keep the reader spinning.
  static constexpr int kMaxEmptyReads = 64;

  explicit Usb1CpdScanAdapter(const std::string& transportString);
  ~Usb1CpdScanAdapter() override;

  // One transfer to the bulk-out pipe; the result is in the data.
  void doWrite(Data& data) override;
  DWORD doOpen() override;
  // Always 0.
  DWORD doClose() override;

  // 0 or the Win32 code of the pipe open or of the thread start.
  DWORD startReadThread();
  void stopReadThread();
  // The reader thread's body: the last read's code (0 after a stop).
  DWORD readThread();

  bool hasBulkIn() const { return bulkIn != nullptr; }
  bool hasBulkOut() const { return bulkOut != nullptr; }
  int getReadSize() const { return readSize; }
  DWORD getWriteTimeout() const { return writeTimeout; }
  bool isReading() const;

 private:
  // Tells the chain above that the bulk-in pipe failed.
  void reportConnectionLost();
  // Deletes the thread objects of a reader that has ended.
  void releaseReader();

  std::unique_ptr<Runnable> readerRunnable;
  std::unique_ptr<Thread> readerThread;
  std::unique_ptr<OverlappedFile> bulkIn;
  std::unique_ptr<OverlappedFile> bulkOut;
  std::atomic<bool> stopFlag{true};
  int readSize = 0;
  std::vector<unsigned char> readBuffer;
  // Serialises doOpen and doClose.
  std::mutex openLock;
  // Writers share the bulk-out pipe's one transfer record.
  std::mutex writeLock;
  const DWORD readTimeout = INFINITE;
  DWORD writeTimeout = 0;
};
