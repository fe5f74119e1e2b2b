// The demonstration's text tables, its own wording and the key script that walks it through.
#include <array>
#include <string_view>

#include "demo/demo.h"

namespace kx {

namespace {

// Each exactly as wide as the three scrolling windows' text areas: 36 characters.
constexpr std::array<const char*, 20> kHelpLines = {
    "  This is a scrolling text window.  ",  //
    "  You can arrow down, or arrow up   ",  //
    "  one line at a time. Or you can    ",  //
    "  page up or page down a page at    ",  //
    "  a time. Go ahead, try it. Press   ",  //
    "  the down arrow key a few times.   ",  //
    "  Then try the up arrow. Press PgUp ",  //
    "  and PgDn too. To quit the text    ",  //
    "  scrolling, and restore the        ",  //
    "  original window, Press ESC.       ",  //
    "  Clr% is calculated using the      ",  //
    "  formula {foreground color * 16 +  ",  //
    "  background color}. Follow normal  ",  //
    "  rules for 16-color text mode.     ",  //
    "  TRow% = Top row of text area;     ",  //
    "  LClm% = Left column of text area; ",  //
    "  BRow% = Bottom row of text area;  ",  //
    "  RClm% = Right column of text area.",  //
    "  Locations are normal character    ",  //
    "  row and positions for text mode.  ",  //
};

// The 23 routine names, stored as lists; each read yields one name without its blanks.
constexpr std::array<const char*, 4> kRoutineNameLines = {
    "BigFont, BlinkIt, BoxShadow, BoxText, CenterPrint, ColorPrint",
    "Delay, FadeOut, FillIt, Marquee, MoveText, OpenWindow, RestoreTextArea",
    "SaveTextArea, ScrollClear, ScrollCredits, ScrollMessage, ScrollTextWindow",
    "ShootLetter, SlideClear, SplitClear, TeleType, TextBox",
};

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

void AppendNames(std::vector<std::string>& items, std::string_view line) {
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = line.find(',', from);
    items.push_back(Trimmed(line.substr(from, comma - from)));
    if (comma == std::string_view::npos) return;
    from = comma + 1;
  }
}

}  // namespace

const char* const OwnWords::kAuthorLine = "by the Kelvorantix library";
const char* const OwnWords::kPresenterShort = "KELV FX!";
const char* const OwnWords::kPresenterFull = "The Kelvorantix Effects text library";
const char* const OwnWords::kDedication[3] = {
    "Dedicated to all of",
    "those who still draw their screens",
    "one character after another by hand",
};
const char* const OwnWords::kAttribution =
    "Widget drawing made with the Kelvorantix Effects demo program";

DemoTexts::DemoTexts() {
  for (const char* line : kHelpLines) items_.emplace_back(line);
  for (const char* line : kRoutineNameLines) AppendNames(items_, line);
}

std::string DemoTexts::Read() {
  if (read_ >= static_cast<int>(items_.size())) {
    SubscriptOutOfRange(
        Refusal("DemoTexts", "item", read_ + 1, "items 1 to " + std::to_string(items_.size())));
  }
  return items_[static_cast<std::size_t>(read_++)];
}

// One entry per scene. Every key wait gets one key after about three seconds; in each of
// the three scrolling windows the viewer first scrolls about, then leaves with Esc.
const std::vector<std::string>& AutoplayScript() {
  static const std::string kWindow =
      "Down@0.8 Down@0.8 Down@0.8 PgDn@0.8 PgDn@0.8 Up@0.8 PgUp@0.8 Esc@2";
  static const std::vector<std::string> script = {
      "Space@3",                                // 1: Marquee
      "Space@3",                                // 2: WaitForKey
      "Space@3",                                // 3: WaitForKey
      "Space@3",                                // 4: WaitForKey
      "Space@3",                                // 5: Marquee
      "Space@3 Space@3",                        // 6: WaitForKey on both pages
      "Space@3",                                // 7: BlinkIt
      "Space@3",                                // 8: Marquee
      "Space@3",                                // 9: WaitForKey
      "Space@3",                                // 10: WaitForKey
      "Space@3",                                // 11: WaitForKey
      "Space@3",                                // 12: WaitForKey
      "",                                       // 13: no key wait
      kWindow + " " + kWindow + " " + kWindow,  // 14: three ScrollTextWindows
      "Space@3 Space@3",                        // 15: ScrollMessage twice
      "Space@3",                                // 16: WaitForKey
      "Enter@3",                                // 17: WaitForKey on the credits box
      "Space@3",                                // 18: Marquee
      "Space@3",                                // 19: ScrollMessage
  };
  return script;
}

namespace {

constexpr std::array<const char*, kSceneCount> kSceneTitles = {
    "Title screen",
    "Welcome",
    "Big letter alphabet",
    "Big letter styles",
    "TeleType directions",
    "TeleType steps",
    "EGA colours and blinking",
    "Moving and shot letters",
    "Windows introduced",
    "Opening and clearing windows",
    "TextBox",
    "Overlapping windows",
    "Column slides",
    "Scrolling text windows",
    "Scrolling messages",
    "The routines",
    "Credits",
    "Dedication",
    "Widget and end message",
};

}  // namespace

std::string SceneTitle(int scene) {
  if (scene < 1 || scene > static_cast<int>(kSceneTitles.size())) return "";
  return kSceneTitles[static_cast<std::size_t>(scene - 1)];
}

}  // namespace kx
