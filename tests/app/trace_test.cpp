/*
 * Makes calls on a Console whose tracer is a TraceWriter, then parses the written file line by
 * line to check what was recorded, under a name filter too, and that a failed open names its path.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/trace.h"
#include "support/process.h"

namespace kx {
namespace {

std::vector<nlohmann::json> Lines(const std::string& path) {
  std::istringstream in(test::ReadFile(path));
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(TraceWriter, RecordsOperationsWithArgumentsResultsAndTime) {
  const test::TempDir dir("tracewriter");
  {
    std::string error;
    // Declared before the console, so it outlives the console that points at it, and both are gone
    // before the file is read.
    auto writer = TraceWriter::Open(dir / "t.jsonl", {}, &error);
    ASSERT_TRUE(writer) << error;
    Console con;
    con.SetTracer(writer.get());
    con.LocateCursor(3, 4);
    // Split in two because a hex escape takes in the hex digits after it: the a would join \xdb.
    con.PutText(
        "\xdb"
        "a\"b");
    con.PressKey({0, 72, true});
    con.PollKey();
    con.ScreenColumns();
  }
  const auto lines = Lines(dir / "t.jsonl");
  // Five calls but four lines: PressKey leaves none.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["op"], "LocateCursor");
  EXPECT_EQ(lines[0]["args"], nlohmann::json::array({3, 4}));
  EXPECT_EQ(lines[1]["args"][0], "\u00dba\"b");  // each code becomes the code point of its number
  EXPECT_EQ(lines[2]["op"], "PollKey");
  // The 72 pressed above is 'H'; the length 2 is given because the string starts with a zero byte.
  EXPECT_EQ(lines[2]["result"], std::string("\0H", 2));
  EXPECT_EQ(lines[3]["result"], 80);
  EXPECT_LT(lines[0]["t"].get<double>(), lines[3]["t"].get<double>());
}

TEST(TraceWriter, KeepsOnlyTheNamedOperations) {
  const test::TempDir dir("traceops");
  {
    std::string error;
    auto writer = TraceWriter::Open(dir / "t.jsonl", {"PutText"}, &error);
    Console con;
    con.SetTracer(writer.get());
    con.LocateCursor(1, 1);
    con.PutText("x");
    con.ClearScreen();
  }
  const auto lines = Lines(dir / "t.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["op"], "PutText");
}

TEST(TraceWriter, RefusesAFileItCannotWrite) {
  std::string error;
  EXPECT_FALSE(TraceWriter::Open("/nonexistent/dir/t.jsonl", {}, &error));
  EXPECT_NE(error.find("/nonexistent/dir/t.jsonl"), std::string::npos);
}

}  // namespace
}  // namespace kx
