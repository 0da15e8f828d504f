// Text going out through a pipe to a program that pastes it: a text larger than the pipe starts
// without blocking and arrives whole and in order as the loop serves the pipe, however little the
// reader takes at a time; a reader that closes its end ends that transfer alone, and the process
// lives on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "toolkit/display/wayland/WaylandTransfers.h"

namespace {

std::string LongText() {
  std::string Text;
  for (int I = 0; Text.size() < 1000000; ++I) Text += "line " + std::to_string(I) + " of the copied text – äöü\n";
  return Text;
}

// One round of the loop: a poll of the transfers' pipes (and none other) with no waiting, then
// the serving.
void Round(TWaylandTransfers& T) {
  std::vector<pollfd> Fds;
  T.AddWaitDescriptors(Fds);
  if (poll(Fds.data(), Fds.size(), 0) >= 0) T.Serve(Fds.data(), Fds.size());
}

TEST(WaylandTransfersTest, ALongTextGoesOutWholeWithoutBlockingAsTheReaderReads) {
  const std::string Text = LongText();
  int Pipe[2];
  ASSERT_EQ(pipe(Pipe), 0);
  fcntl(Pipe[0], F_SETFL, O_NONBLOCK);
  TWaylandTransfers T;
  const auto Before = std::chrono::steady_clock::now();
  T.Start(Pipe[1], Text);
  EXPECT_LT(std::chrono::steady_clock::now() - Before, std::chrono::seconds(1)) << "the start waited for the reader";
  ASSERT_EQ(T.Count(), 1u) << "a text beyond the pipe's size is not out at once";
  std::string Read;
  char Chunk[1000];
  for (int Rounds = 0; Rounds < 100000 && (T.Count() > 0 || Read.size() < Text.size()); ++Rounds) {
    // A slow reader: a little at a time.
    const ssize_t N = read(Pipe[0], Chunk, sizeof Chunk);
    if (N > 0) Read.append(Chunk, size_t(N));
    if (N == 0) break;  // the writer closed: everything is there
    Round(T);
  }
  // Once all is written the pipe is closed: the reader sees its end.
  EXPECT_EQ(T.Count(), 0u);
  EXPECT_EQ(Read.size(), Text.size());
  EXPECT_TRUE(Read == Text) << "the text arrived changed or out of order";
  close(Pipe[0]);
}

TEST(WaylandTransfersTest, AReaderClosingEarlyEndsOnlyItsTransfer) {
  const std::string Text = LongText();
  int Gone[2], Staying[2];
  ASSERT_EQ(pipe(Gone), 0);
  ASSERT_EQ(pipe(Staying), 0);
  TWaylandTransfers T;
  T.Start(Gone[1], Text);
  T.Start(Staying[1], "short");
  // The short one is out at once; its pipe closed, the reader sees all of it.
  char Buffer[16] = {};
  EXPECT_EQ(read(Staying[0], Buffer, sizeof Buffer), 5);
  EXPECT_EQ(read(Staying[0], Buffer, sizeof Buffer), 0);
  ASSERT_EQ(T.Count(), 1u);
  // The other reader goes away with most of its text unread: the next writing fails (no signal
  // ends the process) and its transfer is let go.
  close(Gone[0]);
  Round(T);
  EXPECT_EQ(T.Count(), 0u);
  close(Staying[0]);
  // A reader gone before its text is written at all.
  int Early[2];
  ASSERT_EQ(pipe(Early), 0);
  close(Early[0]);
  T.Start(Early[1], Text);
  EXPECT_EQ(T.Count(), 0u);
}

}  // namespace
