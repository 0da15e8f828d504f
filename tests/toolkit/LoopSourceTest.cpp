// Sources beside the display: the loop asks each one for its descriptor, tells it what the wait
// found, and serves it a piece at a time between the other work; a source's own deadline ends
// a wait that has no timer. The headless display's clock is not the wall's, so it only looks
// whether the descriptor is ready now.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "HeadlessFixture.h"

namespace {

// Reads a pipe a byte at a time, as a bus connection hands out one message at a time.
class TPipeSource : public TLoopSource {
 public:
  TPipeSource() {
    EXPECT_EQ(pipe2(Fds, O_NONBLOCK), 0);
  }
  ~TPipeSource() override {
    close(Fds[0]);
    close(Fds[1]);
  }
  int Descriptor() const override { return Fds[0]; }
  short WaitEvents() const override { return POLLIN; }
  int64_t Deadline() const override { return OwnDeadline; }
  void Woken(short Ready) override {
    if (Ready & POLLIN) Readable = true;
    ++Wakes;
  }
  bool Serve() override {
    if (!Readable) return false;
    char C;
    if (read(Fds[0], &C, 1) != 1) {
      Readable = false;
      return false;
    }
    Read += C;
    return true;
  }
  void Send(const std::string& Text) { ASSERT_EQ(write(Fds[1], Text.data(), Text.size()), ssize_t(Text.size())); }

  int Fds[2] = {-1, -1};
  bool Readable = false;
  int Wakes = 0;
  int64_t OwnDeadline = -1;
  std::string Read;
};

class LoopSourceTest : public HeadlessTest {};

TEST_F(LoopSourceTest, WhatArrivesIsServedAPieceAtATimeBetweenPostedMessages) {
  TPipeSource Source;
  App->AddLoopSource(&Source);
  std::vector<std::string> Order;
  HWND H = App->AllocateHWnd([&](TMessage& M) { Order.push_back("posted " + std::to_string(M.WParam)); });
  Source.Send("ab");
  App->PostMessage(H, WM_USER, 1, 0);
  App->RunFor(10);
  EXPECT_EQ(Source.Read, "ab");
  EXPECT_GE(Source.Wakes, 1);
  ASSERT_EQ(Order.size(), 1u);
  // Served in the steps of the loop: nothing is left once it idles.
  Source.Send("c");
  App->RunFor(10);
  EXPECT_EQ(Source.Read, "abc");
  App->RemoveLoopSource(&Source);
  Source.Send("d");
  App->RunFor(10);
  EXPECT_EQ(Source.Read, "abc");
  App->DeallocateHWnd(H);
}

TEST_F(LoopSourceTest, ASourceDeadlineEndsAWaitWithoutTimers) {
  TPipeSource Source;
  App->AddLoopSource(&Source);
  // No timer, nothing scripted: without the source's deadline the loop would have nothing to
  // wait for, and with it the clock moves to the deadline.
  Source.OwnDeadline = App->Now() + 250;
  const int64_t Before = App->Now();
  App->HandleMessage();
  App->HandleMessage();
  EXPECT_EQ(App->Now(), Before + 250);
  App->RemoveLoopSource(&Source);
}

}  // namespace
