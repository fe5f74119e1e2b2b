// A recording draws what its files show and no more: the pixels for pictures, only the
// changes and the blink phase for a text file in the text modes, nothing for sound.
#include "record/frame_source.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "console/change_reader.h"
#include "display/render.h"

namespace kx {
namespace {

constexpr std::array<FrameNeed, 3> kNeeds = {FrameNeed::kPixels, FrameNeed::kText,
                                             FrameNeed::kNone};

struct Step {
  std::string what;
  std::function<void(Console&)> act;
  std::array<bool, 3> changed;  // by need, in the order of kNeeds
  bool text_drawn;              // the text need's picture is the screen's
  bool damages;                 // the step changes what the screen shows
};

// Each clock read takes a little emulated time.
void NextBlinkPhase(Console& con) {
  const bool visible = BlinkVisible(con.frame_count());
  while (BlinkVisible(con.frame_count()) == visible) con.ClockSeconds();
}

bool Shows(const FrameSource& source, const Console& con) {
  Picture screen;
  RenderScreen(con, source.blink_visible(), screen);
  return source.picture().width == screen.width && source.picture().rgb == screen.rgb;
}

TEST(FrameSource, DrawsAndComparesOnlyWhatTheFilesNeed) {
  const auto nothing = [](Console&) {};
  const std::vector<Step> steps = {
      {"first frame", nothing, {true, true, false}, false, true},
      {"nothing happened", nothing, {false, false, false}, false, false},
      {"a letter", [](Console& con) { con.PutText("A"); }, {true, true, false}, false, true},
      // The same letter again: the same pixels, but the changes cannot tell.
      {"the same letter",
       [](Console& con) {
         con.LocateCursor(1, 1);
         con.PutText("A");
       },
       {false, true, false},
       false,
       true},
      // Nothing blinks, so the pixels stay; without them the phase is all there is to go by.
      {"next blink phase", NextBlinkPhase, {false, true, false}, false, false},
      {"graphics mode", [](Console& con) { con.SetScreenMode(9); }, {true, true, false}, true,
       true},
      {"text again",
       [](Console& con) {
         con.SetScreenMode(0);
         con.PutText("B");
       },
       {true, true, false},
       false,
       true},
      // The graphics screen is the blank one the text need drew before, but the frame before
      // it (the text) was not drawn: all of it counts as changed.
      {"graphics again", [](Console& con) { con.SetScreenMode(9); }, {true, true, false}, true,
       true},
      {"still graphics", nothing, {false, false, false}, true, false},
  };
  for (std::size_t n = 0; n < kNeeds.size(); ++n) {
    SCOPED_TRACE("need " + std::to_string(n));
    Console con;
    con.SetScreenMode(0);
    con.SetTextSize(80, 25);
    FrameSource source(kNeeds[n]);
    ChangeReader other;  // another reader of the same machine, a view's
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      step.act(con);
      const FrameChange change = source.Update(con);
      EXPECT_EQ(change.Any(), step.changed[n]);
      if (kNeeds[n] == FrameNeed::kText && change.Any()) {
        EXPECT_EQ(change.first, 0);
        EXPECT_EQ(change.last, con.pixel_height() - 1);
      }
      const bool drawn = kNeeds[n] == FrameNeed::kPixels ||
                         (kNeeds[n] == FrameNeed::kText && step.text_drawn);
      EXPECT_EQ(Shows(source, con), drawn);
      // The source follows the changes with a reader of its own and takes nothing from
      // another's.
      EXPECT_EQ(!other.Take(con).Empty(), step.damages);
    }
  }
}

}  // namespace
}  // namespace kx
