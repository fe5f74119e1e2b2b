/*
 * Checks that a newly built console is in mode 0 with 80 columns and 25 rows.
 */
#include <gtest/gtest.h>

#include "support/machine.h"

namespace kx {

TEST(ConsoleSmoke, StartsInEightyByTwentyFiveText) {
  Console con;
  EXPECT_EQ(con.mode(), 0);
  EXPECT_EQ(con.ScreenColumns(), 80);
  EXPECT_EQ(con.ScreenRows(), 25);
}

}  // namespace kx
