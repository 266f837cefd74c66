// The chain object of a connection: linked top first, taken apart bottom
// first, and handed back only to the factory that keeps it.
#include "transports/usb1/core/ConnectionChain.h"

#include "service/model/frame/LinkedComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class Part : public LinkedComponent {
 public:
  Part(std::string label, std::vector<std::string>& gone) : label(std::move(label)), gone(gone) {}
  ~Part() override { gone.push_back(label); }

 private:
  std::string label;
  std::vector<std::string>& gone;
};

std::unique_ptr<ConnectionChain> threeParts(std::vector<std::string>& gone) {
  auto chain = std::make_unique<ConnectionChain>();
  for (const char* label : {"protocol", "trace", "adapter"}) chain->add(std::make_unique<Part>(label, gone));
  return chain;
}

TEST(ConnectionChainTest, LinksTopFirstBelowTheUserAndNamesTheTop) {
  std::vector<std::string> gone;
  LinkedComponent user;
  auto chain = threeParts(gone);
  LinkedComponent* top = chain->link(&user, "printerbidi");
  ASSERT_EQ(top, chain->top());
  EXPECT_EQ(top->getName(), "printerbidi");
  EXPECT_EQ(top->getPeer(0), &user);
  LinkedComponent* middle = top->getPeer(1);
  ASSERT_NE(middle, nullptr);
  EXPECT_EQ(middle->getPeer(0), top);
  LinkedComponent* bottom = middle->getPeer(1);
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(bottom->getPeer(0), middle);
  EXPECT_EQ(bottom->getPeer(1), nullptr);
}

TEST(ConnectionChainTest, IsTakenApartBottomFirst) {
  std::vector<std::string> gone;
  auto chain = threeParts(gone);
  chain->link(nullptr, "scan");
  chain.reset();
  EXPECT_EQ(gone, (std::vector<std::string>{"adapter", "trace", "protocol"}));
}

TEST(ConnectionChainTest, OnlyAKeptChainIsHandedBackAndOnlyOnce) {
  std::vector<std::string> gone;
  ConnectionChains chains;
  LinkedComponent* top = chains.keep(threeParts(gone), nullptr, "printerbidi");
  EXPECT_EQ(chains.count(), 1u);

  // A component of the same name and form that the table did not make is
  // not its to take apart.
  std::vector<std::string> strangerGone;
  auto stranger = threeParts(strangerGone);
  LinkedComponent* strangerTop = stranger->link(nullptr, "printerbidi");
  EXPECT_EQ(chains.take(strangerTop), nullptr);
  EXPECT_EQ(chains.take(nullptr), nullptr);
  EXPECT_TRUE(gone.empty());

  std::unique_ptr<ConnectionChain> taken = chains.take(top);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->size(), 3u);
  EXPECT_EQ(chains.take(top), nullptr);
  EXPECT_EQ(chains.count(), 0u);
  taken.reset();
  EXPECT_EQ(gone.size(), 3u);
}

TEST(ConnectionChainTest, ChainsStillKeptGoWithTheirTable) {
  std::vector<std::string> gone;
  {
    ConnectionChains chains;
    chains.keep(threeParts(gone), nullptr, "hidalert");
  }
  EXPECT_EQ(gone, (std::vector<std::string>{"adapter", "trace", "protocol"}));
}

}  // namespace
