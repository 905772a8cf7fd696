/*
 * Runs RemoteServer on a Unix socket in a temporary folder and talks to it through
 * send_remote_request and through raw sockets that misbehave. A request passes a check of the
 * peer's user id before the handler runs, and the handler's answer goes back to the client; a
 * connection closed without one shows as nullopt. Handlers run off the test's thread, hence the
 * atomic counters. RemoteDesk carries a request on to the UI thread as a window message, so the
 * tests that use it must pump messages until the answer is ready.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <future>
#include <memory>
#include <string>

#include "platform/clipboard/clipboard.h"
#include "platform/memory_blocks.h"
#include "platform/remote/remote_desk.h"
#include "platform/remote/remote_server.h"
#include "platform/window/message_queue.h"
#include "platform/window/registered_names.h"
#include "tests/platform/window/recording_window.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace platform::remote;
using namespace std::chrono_literals;

// Each test gets its own folder and so its own socket. Servers are locals of the test body and
// thus end before the folder and the counter, which the counting handler reaches through this.
class RemoteServerTest : public ::testing::Test {
 protected:
  std::string socket_path() const { return (dir.path() / "remote").string(); }
  std::atomic<int> handled{0};
  RemoteServer::Handler counting(Answer answer) {
    return [this, answer](Request) -> std::optional<Answer> {
      ++handled;
      return answer;
    };
  }
  test_support::TempDir dir;
};

TEST_F(RemoteServerTest, AnswersARequestOfTheSameUser) {
  std::string seen;
  RemoteServer server(socket_path(), [&](Request r) -> std::optional<Answer> {
    // Written on the server's thread; the check below reads it only after the answer, which the
    // handler gives after this line, has come back.
    seen = r.text;
    return Answer{r.number, 3};
  });
  ASSERT_TRUE(server.listening());
  EXPECT_EQ(send_remote_request(socket_path(), 9, "ExelData,9"), (Answer{9, 3}));
  EXPECT_EQ(seen, "ExelData,9");
}

TEST_F(RemoteServerTest, PeersOfAnotherUserAreDroppedUnheard) {
  std::atomic<int> asked{0};
  RemoteServer server(socket_path(), counting({1, 1}), [&](int) -> std::optional<unsigned> {
    ++asked;
    return ::getuid() + 1;
  });
  EXPECT_EQ(send_remote_request(socket_path(), 1, "ExelData"), std::nullopt);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(handled, 0);
}

TEST_F(RemoteServerTest, UnknownPeerIsDropped) {
  RemoteServer server(socket_path(), counting({1, 1}), [](int) -> std::optional<unsigned> { return std::nullopt; });
  EXPECT_EQ(send_remote_request(socket_path(), 1, "ExelData"), std::nullopt);
  EXPECT_EQ(handled, 0);
}

TEST_F(RemoteServerTest, RealPeerCheckSeesOurOwnUid) {
  int pair[2];
  // Both ends belong to this process, so the peer's user is our own.
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  EXPECT_EQ(socket_peer_uid(pair[0]), ::getuid());
  ::close(pair[0]);
  ::close(pair[1]);
  EXPECT_EQ(socket_peer_uid(-1), std::nullopt);
}

TEST_F(RemoteServerTest, OversizedFrameIsRefusedWithoutWaitingForItsText) {
  RemoteServer server(socket_path(), counting({1, 1}));
  const int client = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, socket_path().c_str());
  ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Only the header: a server that tried to read the text would wait for it.
  const std::string head = write_request(1, "").substr(0, 4) + std::string("\x01\x00\x10\x00", 4);
  ASSERT_EQ(::send(client, head.data(), head.size(), 0), 8);
  const auto start = std::chrono::steady_clock::now();
  char byte;
  // recv gives 0 for an orderly close and -1 for a reset; either way no answer byte came.
  EXPECT_LE(::recv(client, &byte, 1, 0), 0) << "closed without an answer";
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  ::close(client);
  EXPECT_EQ(handled, 0);
  // The server goes on serving.
  EXPECT_EQ(send_remote_request(socket_path(), 2, "x"), (Answer{1, 1}));
}

// A client that trickles its request holds nobody else out, and is cut
// off once its time is up even though bytes keep coming.
TEST_F(RemoteServerTest, SlowClientNeitherDelaysOthersNorStaysForEver) {
  RemoteServer server(socket_path(), counting({4, 4}));
  const int slow = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, socket_path().c_str());
  ASSERT_EQ(::connect(slow, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // If the server never hung up, the blocking recv below would wait for ever. This ends it after
  // 30 seconds, and the 15 second check then fails.
  const timeval give_up{30, 0};
  ::setsockopt(slow, SOL_SOCKET, SO_RCVTIMEO, &give_up, sizeof give_up);
  // 8 header bytes and 200 of text, one every 100 ms, take about 21 seconds. The frame cannot be
  // complete within the 15 seconds allowed below, so a hang-up by then must come from the
  // deadline.
  const std::string frame = write_request(1, std::string(200, 'x'));
  std::atomic<bool> cut{false};
  std::thread trickle([&] {
    for (std::size_t i = 0; i < frame.size() && !cut; ++i) {
      // MSG_NOSIGNAL turns a write to the closed connection into an error return; otherwise
      // SIGPIPE would end the test program.
      if (::send(slow, &frame[i], 1, MSG_NOSIGNAL) != 1) break;
      std::this_thread::sleep_for(100ms);
    }
  });
  std::this_thread::sleep_for(200ms);
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(send_remote_request(socket_path(), 2, "x"), (Answer{4, 4}));
  // Answered while the slow client is still held: a server that served one
  // client at a time would have cut it off at its deadline first. Told by
  // order, not by a time a loaded machine could outrun.
  char byte;
  // On an open connection with nothing to read, a non-blocking recv gives -1 with EAGAIN, while a
  // closed one gives 0. errno is cleared first so that an old value cannot pass.
  errno = 0;
  EXPECT_EQ(::recv(slow, &byte, 1, MSG_DONTWAIT), -1) << "the slow client was cut off before the other was answered";
  EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK) << errno;
  EXPECT_LE(::recv(slow, &byte, 1, 0), 0) << "cut off without an answer";
  cut = true;
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 15s);
  trickle.join();
  ::close(slow);
  EXPECT_EQ(handled, 1);
}

TEST_F(RemoteServerTest, NoAnswerClosesTheConnection) {
  RemoteServer server(socket_path(), [](Request) -> std::optional<Answer> { return std::nullopt; });
  EXPECT_EQ(send_remote_request(socket_path(), 1, "x"), std::nullopt);
}

TEST_F(RemoteServerTest, SocketIsClosedToOthersAndRemovedAtTheEnd) {
  {
    RemoteServer server(socket_path(), counting({1, 1}));
    struct stat info{};
    ASSERT_EQ(::lstat(socket_path().c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0077, 0u);
  }
  EXPECT_FALSE(std::filesystem::exists(socket_path()));
  EXPECT_EQ(send_remote_request(socket_path(), 1, "x"), std::nullopt);
}

// One program per socket: a second server leaves a live first one alone,
// and quitting it removes nothing of the first's.
TEST_F(RemoteServerTest, SecondServerLeavesALiveOneServing) {
  RemoteServer first(socket_path(), counting({1, 1}));
  ASSERT_TRUE(first.listening());
  {
    RemoteServer second(socket_path(), counting({2, 2}));
    // Not listening has two causes, which other_serves tells apart: here a live server holds the
    // path, while a plain file in RemovesOnlyTheSocketItMade gives false for both.
    EXPECT_FALSE(second.listening());
    EXPECT_TRUE(second.other_serves());
    EXPECT_EQ(send_remote_request(socket_path(), 1, "x"), (Answer{1, 1}));
  }
  EXPECT_EQ(send_remote_request(socket_path(), 1, "x"), (Answer{1, 1}));
  EXPECT_FALSE(first.other_serves());
}

// A socket nobody answers on (its program was killed) is taken over.
TEST_F(RemoteServerTest, StaleSocketIsReplaced) {
  const int dead = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, socket_path().c_str());
  // bind creates the socket file and close does not remove it, which leaves a path that refuses
  // connections.
  ASSERT_EQ(::bind(dead, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(dead);
  ASSERT_TRUE(std::filesystem::exists(socket_path()));
  RemoteServer server(socket_path(), counting({3, 3}));
  EXPECT_TRUE(server.listening());
  EXPECT_FALSE(server.other_serves());
  EXPECT_EQ(send_remote_request(socket_path(), 1, "x"), (Answer{3, 3}));
}

// A server whose socket file was replaced meanwhile removes the new one
// neither when it ends; a file that is no socket is never taken over.
TEST_F(RemoteServerTest, RemovesOnlyTheSocketItMade) {
  auto first = std::make_unique<RemoteServer>(socket_path(), counting({1, 1}));
  ASSERT_TRUE(first->listening());
  // The first server still runs, but the path is free, so the second can make a new file there.
  // Ending the first must not take that file away, or the request below would find no socket.
  std::filesystem::remove(socket_path());
  RemoteServer second(socket_path(), counting({2, 2}));
  ASSERT_TRUE(second.listening());
  first.reset();
  EXPECT_EQ(send_remote_request(socket_path(), 1, "x"), (Answer{2, 2}));

  const std::string plain = dir.write("plain", "kept").string();
  RemoteServer refused(plain, counting({4, 4}));
  EXPECT_FALSE(refused.listening());
  EXPECT_FALSE(refused.other_serves());
  EXPECT_TRUE(std::filesystem::is_regular_file(plain));
}

TEST(RemoteSocketPath, LiesInAPrivateRuntimeFolder) {
  test_support::TempDir runtime;
  std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  // A copy, because setenv may invalidate the pointer that getenv returned.
  const std::string saved = old != nullptr ? old : "";
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  const std::string path = remote_socket_path();
  EXPECT_EQ(path, (runtime.path() / "kobu" / "remote").string());
  struct stat info{};
  ASSERT_EQ(::lstat((runtime.path() / "kobu").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_NE(remote_socket_path().find("remote"), std::string::npos);
  EXPECT_NE(remote_socket_path(), path);
  if (old != nullptr) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}

// The UI side: requests from the server's thread run on this (the UI)
// thread through the view window; the first data message back answers.
TEST_F(RemoteServerTest, DeskRunsRequestsOnTheUiThreadThroughTheClipboard) {
  platform::set_clipboard_store(platform::make_memory_clipboard_store());
  const std::thread::id ui = std::this_thread::get_id();
  std::string lent;
  test_support::RecordingWindow view;
  // The callback is installed before the desk exists, since the desk needs the view's handle. The
  // pointer is filled in before the server starts, so no request can find it null.
  RemoteDesk* desk_seen = nullptr;
  view.on_message = [&](platform::WindowHandle, platform::Message m, platform::WParam w,
                        platform::LParam l) -> std::optional<platform::LResult> {
    if (m != data_message) return std::nullopt;
    EXPECT_EQ(std::this_thread::get_id(), ui);
    platform::clipboard_open();
    // The request number travels in l and names the clipboard format: the text of request 12 is
    // lent under exeldata-12.
    const unsigned format = platform::registered_number("exeldata-" + std::to_string(l));
    if (const auto block = platform::clipboard_get_data(format)) {
      lent = static_cast<const char*>(platform::mem_lock(block));
      platform::mem_unlock(block);
    }
    platform::clipboard_close();
    const auto requester = platform::window_from_param(w);
    // Two answers in a row: the desk keeps -1, -1 and ignores 5, 6.
    platform::send_message(requester, data_message, static_cast<platform::WParam>(-1), -1);
    platform::send_message(requester, data_message, 5, 6);
    EXPECT_EQ(requester, desk_seen->window());
    return 0;
  };
  RemoteDesk desk(view.handle);
  desk_seen = &desk;
  RemoteServer server(socket_path(), [&](Request r) { return desk.submit(std::move(r), 5s); });
  // The client waits for the server, whose handler waits for the desk, so the request is sent from
  // another thread while this one pumps messages. Calling get() at once would leave the view's
  // message undelivered.
  auto answer = std::async(std::launch::async, [&] { return send_remote_request(socket_path(), 12, "Move,1"); });
  while (answer.wait_for(0ms) != std::future_status::ready) {
    platform::wait_for_message(10ms);
    platform::pump_messages();
  }
  EXPECT_EQ(answer.get(), (Answer{-1, -1})) << "the first answer counts";
  EXPECT_EQ(lent, "Move,1");
}

TEST_F(RemoteServerTest, DeskWithoutAnAnswerGivesNone) {
  platform::set_clipboard_store(platform::make_memory_clipboard_store());
  test_support::RecordingWindow view;
  RemoteDesk desk(view.handle);
  // No server here: submit is called straight from a second thread. The view has no callback, so
  // no data message goes back to the desk and the request ends without an answer.
  auto answer = std::async(std::launch::async, [&] { return desk.submit({3, "ExelData"}, 5s); });
  while (answer.wait_for(0ms) != std::future_status::ready) {
    platform::wait_for_message(10ms);
    platform::pump_messages();
  }
  EXPECT_EQ(answer.get(), std::nullopt);
  ASSERT_EQ(view.messages().size(), 1u);
  EXPECT_EQ(view.received.back().l, 3);
}

}  // namespace
