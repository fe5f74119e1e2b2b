#include "terminal/picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "display/render.h"

namespace kx {
namespace {

// One environment variable set (or removed) for the life of the object, then put back.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (saved_) {
      ::setenv(name_, saved_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

// The sixteen text colours side by side in bands, each wide enough to keep a pure middle
// when the picture is scaled into the terminal.
Picture ColourBands() {
  Picture picture{640, 400, {}};
  picture.rgb.resize(static_cast<std::size_t>(picture.width * picture.height * 3));
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const Rgb rgb = TextRgb(x * 16 / picture.width);
      std::copy(rgb.begin(), rgb.end(), picture.rgb.begin() + (y * picture.width + x) * 3);
    }
  }
  return picture;
}

// The colour registers a sixel picture defines, in percent of full intensity.
std::vector<Rgb> SixelPalette(const std::string& bytes) {
  const std::regex definition("#[0-9]+;2;([0-9]+);([0-9]+);([0-9]+)");
  std::vector<Rgb> palette;
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), definition);
       it != std::sregex_iterator(); ++it) {
    palette.push_back({static_cast<uint8_t>(std::stoi((*it)[1])),
                       static_cast<uint8_t>(std::stoi((*it)[2])),
                       static_cast<uint8_t>(std::stoi((*it)[3]))});
  }
  return palette;
}

bool Near(const Rgb& percent, const Rgb& rgb) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(percent[i] * 255 - rgb[i] * 100) > 255) return false;  // within 1 %
  }
  return true;
}

// A sixel terminal gets the picture in the EGA's own colours, whatever colour depth its
// name tells for text: TERM=mlterm alone (16 text colours) used to turn brown into the
// ANSI dark yellow and blue into a dim ANSI blue.
TEST(TerminalPicture, SixelsKeepTheTextColoursWhateverTheTerminalsName) {
  const std::map<std::string, ColourDepth> terms = {{"mlterm", ColourDepth::kAnsi16},
                                                    {"xterm-256color", ColourDepth::k256},
                                                    {"xterm-direct", ColourDepth::kTrue},
                                                    {"dumb", ColourDepth::kAnsi16}};
  const Picture bands = ColourBands();
  for (const auto& [term, depth] : terms) {
    const ScopedVariable term_variable("TERM", term.c_str());
    const ScopedVariable colorterm("COLORTERM", nullptr);
    TerminalCaps caps = CapsFromEnvironment([](const char* name) { return std::getenv(name); });
    EXPECT_EQ(caps.depth, depth) << term;
    caps.sixel = true;  // as the start-up query finds it
    PictureEncoder encoder(caps, ChoosePictureKind(caps));
    ASSERT_EQ(encoder.kind(), PictureKind::kSixel) << term;
    std::string bytes;
    encoder.Encode(bands, {80, 25}, 8, 16, bytes);
    const std::vector<Rgb> palette = SixelPalette(bytes);
    for (int colour = 0; colour < 16; ++colour) {
      const Rgb rgb = TextRgb(colour);
      EXPECT_TRUE(std::any_of(palette.begin(), palette.end(),
                              [&](const Rgb& entry) { return Near(entry, rgb); }))
          << term << ": no register near text colour " << colour << " (" << int{rgb[0]} << ","
          << int{rgb[1]} << "," << int{rgb[2]} << ")";
    }
  }
}

// The block mosaic is text: its colours stay within what the terminal's name promises.
TEST(TerminalPicture, SymbolsUseOnlyTheTerminalsTextColours) {
  const ScopedVariable term_variable("TERM", "xterm");
  const ScopedVariable colorterm("COLORTERM", nullptr);
  PictureEncoder encoder({.depth = ColourDepth::kAnsi16}, PictureKind::kSymbols);
  std::string bytes;
  encoder.Encode(ColourBands(), {80, 25}, 8, 16, bytes);
  EXPECT_EQ(bytes.find("38;2;"), std::string::npos);
  EXPECT_EQ(bytes.find("48;2;"), std::string::npos);
  EXPECT_EQ(bytes.find("38;5;"), std::string::npos);
  EXPECT_NE(bytes.find("\x1b["), std::string::npos);
}

}  // namespace
}  // namespace kx
