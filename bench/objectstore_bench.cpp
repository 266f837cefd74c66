// Object-store messages: MB/s of XMLVisitor (tree to text) and
// XMLMessageReader (text to tree) for a typical create-scan-job request and
// for a request carrying a 1 MiB byte block, beside expat's own parse of the
// same text without handlers (the floor any reader on expat pays).
#include "objectstore/Elements.h"
#include "objectstore/XMLMessageReader.h"
#include "objectstore/XMLVisitor.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Returns a raw pointer that no smart pointer guards. The caller must hand it to a parent element
// or wrap it, as scanJobParams does with its outermost map.
MapElem* mapOf(std::initializer_list<std::pair<const char*, int>> members) {
  auto* map = new MapElem;
  for (const auto& [name, value] : members) map->addChild(name, new IntegerElem(value));
  return map;
}

// The list of a create-job request: "HostSendJob" and the scan tree.
std::unique_ptr<ListElem> scanJobParams() {
  auto scanParameters = std::unique_ptr<MapElem>(mapOf({{"orientation", 0},
                                                        {"Scan.Doc.ContentType", 1},
                                                        {"Scan.Doc.Darkness", 5},
                                                        {"Scan.Doc.Contrast", 5},
                                                        {"Scan.Doc.OriginalMediaSize", 2},
                                                        {"Scan.Doc.BitDepth", 24},
                                                        {"Scan.Doc.Resolution", 300},
                                                        {"Scan.Doc.Source", 1}}));
  auto* window = new MapElem;
  window->addChild("topLeft", mapOf({{"Scan.Doc.Window.TopLeft.X", 0}, {"Scan.Doc.Window.TopLeft.Y", 0}}));
  window->addChild("bottomRight",
                   mapOf({{"Scan.Doc.Window.BottomRight.X", 2550}, {"Scan.Doc.Window.BottomRight.Y", 3508}}));
  scanParameters->addChild("scanWindow", window);
  auto* root = new MapElem;
  // release() gives up the smart pointer's claim as the map goes into the tree. Without it the map
  // would be deleted at the end of this function while root still pointed at it.
  root->addChild("scanParameters", scanParameters.release());
  auto* document = new MapElem;
  document->addChild("Scan.Doc.Compression", new IntegerElem(1));
  document->addChild("Scan.Doc.FileFormat", new IntegerElem(2));
  root->addChild("documentParameters", document);
  // An empty map, so the request also holds a member without children.
  root->addChild("usbParameters", new MapElem);
  auto params = std::make_unique<ListElem>();
  // The call's arguments in order: first the string, then the tree.
  params->append("HostSendJob").append(root);
  return params;
}

std::unique_ptr<ListElem> binaryParams() {
  std::string block(1024 * 1024, '\0');
  // 131 is odd, so the product modulo 256 takes every byte value once in 256 bytes. The shift adds
  // one more every 512 bytes: byte 0 is 0, byte 512 is 1. The block is therefore neither constant
  // nor a repeat of one short run.
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 131 + (i >> 9));
  auto params = std::make_unique<ListElem>();
  params->append(new BinaryElem(reinterpret_cast<const unsigned char*>(block.data()), static_cast<int>(block.size())));
  return params;
}

std::string write(ListElem& params) {
  // The header must stay equal to the one in Write, which takes its message length from here.
  XMLVisitor writer({XMLRequest::callMethod, 1000, "jobFactory", "create", ""});
  params.accept(writer);
  char* block = nullptr;
  int length = 0;
  writer.finish(&block, &length);
  // Built from the reported length, so nothing depends on a terminator in the block.
  std::string text(block, static_cast<std::size_t>(length));
  std::free(block);
  return text;
}

using Params = std::unique_ptr<ListElem> (*)();

void Write(benchmark::State& state, Params make) {
  const auto params = make();
  // One untimed pass measures the message. The tree and header stay the same, so this length
  // serves for every iteration.
  const std::size_t length = write(*params).size();
  for (auto _ : state) {
    XMLVisitor writer({XMLRequest::callMethod, 1000, "jobFactory", "create", ""});
    params->accept(writer);
    char* block = nullptr;
    int size = 0;
    writer.finish(&block, &size);
    benchmark::DoNotOptimize(block);
    // The block belongs to the caller and comes from the C heap. Freeing it is part of the
    // measured time.
    std::free(block);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * length));
}

void Read(benchmark::State& state, Params make) {
  // The tree is gone after this statement; only its text is kept for the loop.
  const std::string text = write(*make());
  for (auto _ : state) {
    // A new reader for each message, so its set-up and destruction count too, as the parser's do
    // in ExpatRaw.
    XMLMessageReader reader;
    if (reader.parse(text.data(), static_cast<int>(text.size())) != 0) state.SkipWithError("parse failed");
    ElementHolder tree = reader.getResult();
    benchmark::DoNotOptimize(tree.get());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void ExpatRaw(benchmark::State& state, Params make) {
  const std::string text = write(*make());
  for (auto _ : state) {
    // A parser that has taken its final buffer cannot parse again without a reset, so each round
    // creates one.
    XML_Parser parser = XML_ParserCreate(nullptr);
    // XML_TRUE marks the text as complete, so expat also reports a document that ends early.
    if (XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE) != XML_STATUS_OK) {
      state.SkipWithError("expat failed");
    }
    XML_ParserFree(parser);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The last argument arrives as make, so all three benchmarks build their input from the same
// function.
BENCHMARK_CAPTURE(Write, ScanJob, scanJobParams);
BENCHMARK_CAPTURE(Read, ScanJob, scanJobParams);
BENCHMARK_CAPTURE(ExpatRaw, ScanJob, scanJobParams);
BENCHMARK_CAPTURE(Write, Binary1MiB, binaryParams);
BENCHMARK_CAPTURE(Read, Binary1MiB, binaryParams);
BENCHMARK_CAPTURE(ExpatRaw, Binary1MiB, binaryParams);

}  // namespace
