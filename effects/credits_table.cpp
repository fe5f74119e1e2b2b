// The credits table: one block per routine title, then the closing line.
#include <array>

#include "effects/effects.h"

namespace kx {

namespace {

// Each kind of row has one builder that fixes its colours, foreground then background, so the
// table holds only kinds and texts, and a colour changes in one place. The builders are constexpr
// so that the table can be built and checked at compile time. A row keeps just a pointer to its
// text, which a string literal keeps valid for the whole run.
constexpr CreditRow Title(const char* text) {
  return {14, 6, text};
}
constexpr CreditRow Credit(const char* text) {
  return {8, 7, text};
}
constexpr CreditRow Developer() {
  return {15, 0, "Developed for Kelvorantix Effects"};
}
// The text is empty, not null: EveryRowHasText takes a null pointer as the sign of a row left out.
constexpr CreditRow Blank() {
  return {0, 0, ""};
}

constexpr const char* kLibrary = "From the Kelvorantix Effects library";

// The length comes from kCreditRows in the header, so a row added here needs that number raised
// too; one row too many does not compile.
constexpr std::array<CreditRow, kCreditRows> kCredits = {{
    Title("BIGFONT"),
    Credit(kLibrary),
    Credit("Big letters built from the ROM font"),
    Developer(),
    Blank(),
    Title("BLINKIT"),
    Credit(kLibrary),
    Developer(),
    Blank(),
    Title("BOXSHADOW"),
    Credit(kLibrary),
    Credit("Drawn for TEXTBOX when it asks"),
    Credit("Three shadow styles"),
    Credit("Shares the library's conventions"),
    Developer(),
    Blank(),
    Title("BOXTEXT"),
    Developer(),
    Blank(),
    Title("CENTERPRINT"),
    Developer(),
    Blank(),
    Title("COLORPRINT"),
    Credit(kLibrary),
    Developer(),
    Blank(),
    Title("DELAY"),
    Credit(kLibrary),
    Credit("Paces every routine of the library"),
    Credit("Waits by the time-of-day clock"),
    Credit("Keeps time across midnight"),
    Developer(),
    Blank(),
    Title("FADEOUT"),
    Credit(kLibrary),
    Developer(),
    Blank(),
    Title("FILLIT"),
    Developer(),
    Blank(),
    Title("MARQUEE"),
    Credit(kLibrary),
    Credit("Lights that run around a box"),
    Developer(),
    Blank(),
    Title("MOVETEXT"),
    Credit(kLibrary),
    Developer(),
    Blank(),
    Title("OPENWINDOW"),
    Credit(kLibrary),
    Developer(),
    Blank(),
    Title("RESTTXTAREA & SAVTXTAREA"),
    Credit(kLibrary),
    Credit("Saving and restoring screen areas"),
    Credit("Seven slots shared by the pair"),
    Developer(),
    Blank(),
    Title("SCROLLCREDITS"),
    Developer(),
    Blank(),
    Title("SCROLLCLEAR/SPLITCLEAR"),
    Credit(kLibrary),
    Credit("Areas cleared by video BIOS scrolls"),
    Developer(),
    Blank(),
    Title("SCROLLMESSAGE"),
    Credit(kLibrary),
    Developer(),
    Blank(),
    Title("SCROLLTEXT"),
    Credit(kLibrary),
    Developer(),
    Blank(),
    Title("SHOOTLETTER"),
    Credit(kLibrary),
    Credit("Letters shot into place one by one"),
    Developer(),
    Blank(),
    Title("SLIDECLEAR"),
    Credit(kLibrary),
    Developer(),
    Blank(),
    Title("TELETYPE"),
    Developer(),
    Blank(),
    Title("TEXTBOX"),
    Developer(),
    Blank(),
    {9, 0, "END OF CREDITS"},
    Blank(),
}};

// A row left out would leave a zeroed row with no text at the end of the array.
constexpr bool EveryRowHasText() {
  // With 91 rows listed, the last element would be filled with 0, 0 and a null text, and this loop
  // would find it.
  for (const CreditRow& row : kCredits) {
    if (row.text == nullptr) return false;
  }
  return true;
}
static_assert(EveryRowHasText());

}  // namespace

// The array has static storage, so the pointer stays valid and the caller frees nothing. It
// carries no length: a reader must stop after kCreditRows rows.
const CreditRow* CreditsTable() {
  return kCredits.data();
}

}  // namespace kx
