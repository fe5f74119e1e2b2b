// The whole autoplay dumps the same screens whether the console charges a busy wait's reads at
// once or, for a trace that wants them, one read at a time.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/process.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

struct Machine {
  const char* clock;
  const char* speed;
};

void PrintTo(const Machine& m, std::ostream* out) {
  *out << m.clock << " at " << m.speed;
}

class ReadsOneByOne : public ::testing::TestWithParam<Machine> {};

TEST_P(ReadsOneByOne, DumpTheSameAsReadsChargedAtOnce) {
#ifdef KX_SANITIZED
  GTEST_SKIP() << "a comparison of whole runs, made by the normal build";
#endif
  const test::TempDir dir("reads-one-by-one");
  const std::vector<std::string> run = {"--frontend", "headless", "--autoplay",   "--clock",
                                        GetParam().clock, "--speed", GetParam().speed,
                                        "--dump-aspect", "native"};
  std::vector<std::string> at_once = run;
  at_once.insert(at_once.end(), {"--dump", dir.path() / "at-once"});
  std::vector<std::string> one_by_one = run;
  one_by_one.insert(one_by_one.end(), {"--dump", dir.path() / "one-by-one", "--trace",
                                       dir.path() / "reads.trace", "--trace-ops",
                                       "ClockSeconds,PollKey"});
  const auto fast = test::RunDemo(at_once);
  ASSERT_EQ(fast.exit_code, 0) << fast.err;
  const auto slow = test::RunDemo(one_by_one, 300);
  ASSERT_EQ(slow.exit_code, 0) << slow.err;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir.path() / "one-by-one")) {
    const fs::path name = entry.path().filename();
    ASSERT_TRUE(fs::exists(dir.path() / "at-once" / name)) << name;
    EXPECT_EQ(test::ReadFile(dir.path() / "at-once" / name), test::ReadFile(entry.path()))
        << name;
    ++files;
  }
  EXPECT_GT(files, 80);  // 44 dumps of a picture and its JSON
}

INSTANTIATE_TEST_SUITE_P(Autoplay, ReadsOneByOne,
                         ::testing::Values(Machine{"12:00:00", "at"}, Machine{"23:59:58", "at"},
                                           Machine{"12:00:00", "xt"}));

}  // namespace
}  // namespace kx
