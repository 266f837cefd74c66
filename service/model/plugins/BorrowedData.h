// Bytes that belong to somebody else, as a Data, without a copy: a print
// write hands the caller's buffer down the chain this way (the print writer
// copies what it queues), and the USB print protocol its pieces. The owner's
// bytes must outlive the object. Reading and consuming from the front work
// on the owner's bytes; a change of the content (append, putBytes) first
// makes a copy of its own, so that the owner's buffer is never written.
#pragma once

#include "export/Common/Data.h"

class BorrowedData final : public Data {
 public:
  BorrowedData(const unsigned char* source, int n) : view(source), length(source && n > 0 ? n : 0) {}
  BorrowedData(const BorrowedData&) = delete;
  BorrowedData& operator=(const BorrowedData&) = delete;

  int size() const override { return borrowed ? length - position : Data::size(); }
  const unsigned char* getBuffer() const override { return borrowed ? view + position : Data::getBuffer(); }
  void consume(int n, bool compact) override {
    if (!borrowed) return Data::consume(n, compact);
    if (n >= 0 && n <= size()) position += n;
  }
  const unsigned char* append(const unsigned char* source, int n) override {
    own();
    return Data::append(source, n);
  }
  const unsigned char* append(const Data& other) override {
    own();
    return Data::append(other);
  }
  void clear() override {
    borrowed = false;
    Data::clear();
  }
  bool putBytes(const unsigned char* source, int n) override {
    own();
    return Data::putBytes(source, n);
  }

 private:
  void own() {
    if (!borrowed) return;
    borrowed = false;
    Data::append(view + position, length - position);
  }

  const unsigned char* view;
  int length;
  int position = 0;
  bool borrowed = true;
};
