/*
 * Checks a store that holds one variable per C++ type. Get makes the variable on first use and
 * returns a reference to it, while Find only looks and gives null for a type not made yet.
 * References taken early are compared with later lookups to show that nothing moves, and two
 * consoles are compared to show that they share nothing.
 */
#include "console/program_memory.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "console/console.h"

namespace kx {
namespace {

struct Bounds {
  std::array<int, 4> corners;
};

TEST(ProgramMemory, MakesEachTypeOnceValueInitialisedAndKeepsItWhereItIs) {
  ProgramMemory memory;
  EXPECT_EQ(memory.Find<Bounds>(), nullptr);
  Bounds& bounds = memory.Get<Bounds>();
  EXPECT_EQ(bounds.corners, (std::array<int, 4>{}));
  bounds.corners[2] = 7;
  int& count = memory.Get<int>();
  count = 3;
  // Variables made later move none made before.
  memory.Get<std::string>() = "text";
  memory.Get<double>() = 0.5;
  memory.Get<Regs>().bx = 0x1E00;
  EXPECT_EQ(&memory.Get<Bounds>(), &bounds);
  EXPECT_EQ(memory.Find<Bounds>(), &bounds);
  EXPECT_EQ(bounds.corners[2], 7);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(memory.Get<std::string>(), "text");
  const ProgramMemory& seen = memory;
  ASSERT_NE(seen.Find<Regs>(), nullptr);
  EXPECT_EQ(seen.Find<Regs>()->bx, 0x1E00);
  // An int exists by now, yet long is a type of its own and stays null.
  EXPECT_EQ(seen.Find<long>(), nullptr);
}

TEST(ProgramMemory, EveryMachineHasItsOwn) {
  Console one;
  Console two;
  one.memory().Get<Bounds>().corners[0] = 1;
  EXPECT_EQ(two.memory().Find<Bounds>(), nullptr);
  EXPECT_EQ(two.memory().Get<Bounds>().corners[0], 0);
  EXPECT_EQ(one.memory().Get<Bounds>().corners[0], 1);
}

}  // namespace
}  // namespace kx
