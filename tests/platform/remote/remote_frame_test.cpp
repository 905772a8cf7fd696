/*
 * Checks the byte layout of remote requests and answers: what the writers make the readers must
 * take back, and a reader given too few bytes or too great a length must say so.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/remote/remote_frame.h"

namespace {

using namespace platform::remote;

std::vector<std::uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

TEST(RemoteFrame, RequestReadsBackAndStopsAtItsLength) {
  // The length is given by hand: 11 plain characters and 6 bytes that are not valid UTF-8.
  const std::string text("ExelData,7\n\x83\x65\x83\x58\x83\x67", 17);
  auto frame = bytes_of(write_request(-5, text) + "trailing");
  Request out;
  ASSERT_EQ(read_request(frame, out), FrameStatus::complete);
  EXPECT_EQ(out.number, -5);
  EXPECT_EQ(out.text, text);
}

TEST(RemoteFrame, ShortFramesAreIncomplete) {
  const auto frame = bytes_of(write_request(1, "abc"));
  Request out;
  // No bytes at all, one short of the eight-byte header, and one short of the whole frame.
  for (std::size_t cut : {std::size_t{0}, std::size_t{7}, frame.size() - 1}) {
    EXPECT_EQ(read_request(std::span(frame).first(cut), out), FrameStatus::incomplete) << cut;
  }
}

TEST(RemoteFrame, LengthLimitIsInclusive) {
  std::vector<std::uint8_t> head(request_header_size, 0);
  RequestHeader header;
  for (std::uint32_t length : {max_request_text, max_request_text + 1, 0xFFFFFFFFu}) {
    std::memcpy(head.data() + 4, &length, 4);
    EXPECT_EQ(read_request_header(head, header),
              length <= max_request_text ? FrameStatus::complete : FrameStatus::oversized)
        << length;
  }
  EXPECT_EQ(header.length, 0xFFFFFFFFu);
}

TEST(RemoteFrame, AnswerCarriesTwoSignedValues) {
  for (Answer a : {Answer{-1, -1}, Answer{7, 12}, Answer{INT32_MIN, INT32_MAX}}) {
    EXPECT_EQ(read_answer(write_answer(a)), a);
  }
  const auto frame = write_answer({1, -2});
  EXPECT_EQ(frame[0], 1);
  // The second value starts at byte 4, lowest byte first: -2 is FE FF FF FF.
  EXPECT_EQ(frame[4], 0xFE);
}

}  // namespace
