/*
 * Writes small texts to a file and checks the line count, first bad line and whole ending that
 * ReadJsonLines reports for each.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/trace_lines.h"
#include "support/process.h"

namespace kx {
namespace {

// The check the tests of a run's ways out rely on to find a trace cut short.
TEST(JsonLinesCheck, FindsTheFirstLineCutShortAndAMissingLastNewline) {
  struct Case {
    const char* name;
    std::string text;
    int count;
    // Counted from 1, with 0 for none: the line cut short in "last cut" is number 2 and still adds
    // to count.
    int first_bad;
    bool ends_whole;
  };
  const Case cases[] = {
      {"whole", "{\"t\":1}\n{\"t\":2,\"op\":\"PollKey\"}\n", 2, 0, true},
      {"last cut", "{\"t\":1}\n{\"t\":2,\"op\":\"Po", 2, 2, false},
      {"no last newline", "{\"t\":1}\n{\"t\":2}", 2, 0, false},
      {"two values on a line", "{\"t\":1}{\"t\":2}\n", 1, 1, true},
      {"empty", "", 0, 0, false},
  };
  const test::TempDir dir("json-lines");
  for (const Case& c : cases) {
    // The unnamed stream closes at the end of this statement, before the file is read.
    std::ofstream(dir / "trace", std::ios::binary | std::ios::trunc) << c.text;
    const test::JsonLines lines = test::ReadJsonLines(dir / "trace");
    EXPECT_EQ(lines.count, c.count) << c.name;
    EXPECT_EQ(lines.first_bad, c.first_bad) << c.name;
    EXPECT_EQ(lines.ends_whole, c.ends_whole) << c.name;
  }
}

}  // namespace
}  // namespace kx
