/*
 * Runs a file of model lines through a single shared record and compares each written line with
 * its expected counterpart. Every result is written a second time and must not change again, and
 * it must hold 39 separators, which means 40 columns. The collected output is finally converted
 * from CP932 by iconv to show that multibyte text is still intact.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scene/record/cobjecta.h"
#include "tests/scene/support/fake_host.h"
#include "tests/scene/support/line_round_trip.h"
#include "tests/support/run_program.h"

namespace {

std::vector<std::string> read_lines(const std::string& name) {
  // Binary mode keeps the CRLF pairs that the splitting below searches for.
  std::ifstream file(std::string(KOBU_TEST_DATA_DIR) + "/scene/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  std::vector<std::string> lines;
  std::string text = bytes.str();
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST(ModelLinesFixture, WritersReachAFixedPoint) {
  const auto in = read_lines("model_lines.in.txt");
  const auto out = read_lines("model_lines.out.txt");
  ASSERT_EQ(in.size(), out.size());
  // A file that cannot be opened yields no lines, so two missing fixtures would agree in size; the
  // minimum catches that.
  ASSERT_GE(in.size(), 10u);
  scene_test::FakeHost host;
  int trunk_tag = 0;
  COBJECTA record(nullptr, &host, reinterpret_cast<XTrunk*>(&trunk_tag));
  std::string written_file;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const std::string first = scene_test::write_back(record, in[i]);
    EXPECT_EQ(first, out[i]) << "line " << i + 1;
    EXPECT_EQ(scene_test::write_back(record, first), first) << "line " << i + 1;
    EXPECT_EQ(scene_test::count_separators(first), 39) << "line " << i + 1;
    written_file += first + "\r\n";
  }
  const auto decoded = test_support::run_program({"iconv", "-f", "CP932", "-t", "UTF-8"}, written_file);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->exit_code, 0);
  EXPECT_NE(decoded->out.find("コメント"), std::string::npos);
  EXPECT_NE(decoded->out.find("ソ表\\image.png"), std::string::npos);
}

}  // namespace
