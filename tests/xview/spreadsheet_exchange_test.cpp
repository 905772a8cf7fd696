/*
 * Checks how the view answers a request for text lent through the clipboard. A test lends bytes
 * under a numbered format, sends the view JCOM_EXCEL_DATA with the requester's window and that
 * number, and reads the messages the requester got back. In an answer, w holds the number from the
 * text's header, or -1 when the header is missing, and l is -1 when no trunk was made. The last
 * test sends its requests through the remote server instead, from a second thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <thread>

#include "platform/clipboard/clipboard.h"
#include "platform/memory_blocks.h"
#include "platform/remote/remote_desk.h"
#include "platform/remote/remote_server.h"
#include "platform/window/message_queue.h"
#include "platform/window/registered_names.h"
#include "tests/support/temp_dir.h"
#include "tests/xview/owner_window.h"
#include "xview/core/xview.h"

namespace {

using namespace std::chrono_literals;
using xview_test::OwnerWindow;

// Lends `bytes` (taken whole, no zero added) under "exeldata-<number>".
void lend(int number, std::string_view bytes) {
  ASSERT_TRUE(platform::clipboard_open());
  // The block is exactly as long as the bytes, so a caller that wants a closing zero has to add it
  // to the text.
  const auto block = platform::mem_alloc(platform::kMemMoveable, bytes.size());
  std::memcpy(platform::mem_lock(block), bytes.data(), bytes.size());
  platform::mem_unlock(block);
  const unsigned format = platform::register_name("exeldata-" + std::to_string(number));
  ASSERT_TRUE(platform::clipboard_set_data(format, block));
  platform::clipboard_close();
}

// Each test gets a new in-memory clipboard store, so no text lent by an earlier test can be found.
// The owner is declared before the view because the view takes its handle when built.
class SpreadsheetExchange : public ::testing::Test {
 protected:
  SpreadsheetExchange() { platform::set_clipboard_store(platform::make_memory_clipboard_store()); }
  // The answers the requester received for a text lent under n.
  std::vector<xview_test::Received> answers_to(int number, std::string_view bytes) {
    // The text must be lent, and the clipboard closed again, before the message goes out. The
    // answers are read right after send_message, so the view has to reply while handling it.
    lend(number, bytes);
    requester.received.clear();
    platform::send_message(view.main_window, JCOM_EXCEL_DATA, platform::to_wparam(requester.handle()), number);
    return requester.with(JCOM_EXCEL_DATA);
  }
  OwnerWindow owner{800, 600};
  XView view{owner.handle(), nullptr};
  OwnerWindow requester{10, 10};
};

TEST_F(SpreadsheetExchange, AnswersByHeader) {
  struct Case {
    std::string_view text;
    int first;
  };
  // The header matches in any letter case, a comma or a tab may come before the number, and a
  // header without a number counts as 0.
  for (const Case c : {Case{"ExelData,7\n{\n}\n", 7}, Case{"exeldata\t3", 3}, Case{"EXELDATA", 0}}) {
    const auto answers = answers_to(4, std::string(c.text) + '\0');
    ASSERT_EQ(answers.size(), 1u) << c.text;
    EXPECT_EQ(static_cast<int>(answers[0].w), c.first) << c.text;
    EXPECT_EQ(answers[0].l, -1) << "no model text made a trunk";
  }
  EXPECT_EQ(view.indices.first_created, -1);
}

TEST_F(SpreadsheetExchange, OtherTextsAreAnsweredMinusOneOnce) {
  // In turn: another command, a header one letter short, a header that is not on the first line,
  // and an empty text.
  for (std::string_view text : {std::string_view("Move,1,0,0,0,0,0,0\n"), std::string_view("ExelDat"),
                                std::string_view("x\nExelData,5\n"), std::string_view("")}) {
    const auto answers = answers_to(2, std::string(text) + '\0');
    ASSERT_EQ(answers.size(), 1u) << text;
    EXPECT_EQ(static_cast<int>(answers[0].w), -1);
    EXPECT_EQ(answers[0].l, -1);
  }
}

TEST_F(SpreadsheetExchange, BlockWithoutZeroIsReadToItsEndOnly) {
  const auto answers = answers_to(6, "ExelData,12");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].w, 12u);
  // The explicit length keeps the bytes behind the zero: 11 for "ExelData,34", 1 for the zero and
  // 3 for ",99" make 15.
  const auto cut = answers_to(6, std::string("ExelData,34\0,99", 15));
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].w, 34u) << "the text ends at its first zero";
}

TEST_F(SpreadsheetExchange, NoLentTextNoAnswer) {
  requester.received.clear();
  platform::send_message(view.main_window, JCOM_EXCEL_DATA, platform::to_wparam(requester.handle()), 404);
  EXPECT_TRUE(requester.with(JCOM_EXCEL_DATA).empty());
  EXPECT_TRUE(owner.with(JCOM_EXCEL_DATA).empty()) << "the code is the view's own";
  ASSERT_TRUE(platform::clipboard_open()) << "the clipboard was closed again";
  platform::clipboard_close();
}

// A client program's request travels over the socket, runs on this (the
// UI) thread through the view's window and its answer goes back.
TEST_F(SpreadsheetExchange, ClientRequestReachesTheViewAndIsAnswered) {
  test_support::TempDir dir;
  const std::string path = (dir.path() / "remote").string();
  platform::remote::RemoteDesk desk(view.main_window);
  platform::remote::RemoteServer server(path, [&](platform::remote::Request r) { return desk.submit(std::move(r), 5s); });
  ASSERT_TRUE(server.listening());
  for (const auto& [text, first] : {std::pair{"ExelData,21\n", 21}, std::pair{"Delete,3\n", -1}}) {
    // The client waits for its answer on another thread, since this one has to stay free to run
    // the request.
    auto answer = std::async(std::launch::async, [&, text = text] {
      return platform::remote::send_remote_request(path, 8, text);
    });
    while (answer.wait_for(0ms) != std::future_status::ready) {
      // The wait is limited to 10 ms so the loop soon looks at the future again even when no
      // message arrives.
      platform::wait_for_message(10ms);
      platform::pump_messages();
    }
    const auto got = answer.get();
    ASSERT_TRUE(got.has_value()) << text;
    EXPECT_EQ(got->first, first) << text;
    EXPECT_EQ(got->second, -1);
  }
}

}  // namespace
