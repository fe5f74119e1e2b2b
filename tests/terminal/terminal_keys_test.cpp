/*
 * Checks how KeyDecoder turns the bytes a terminal sends into PC keys, control events and terminal
 * replies. Feed takes bytes with the time they came and appends what is settled to a vector;
 * Expire settles what was still waiting once its time is up. Most tests go through Decode, which
 * does both on a fresh decoder, and compare the Names of the results. The timing tests and the
 * random one drive a decoder themselves, with made-up millisecond times, so nothing here sleeps.
 */
#include "terminal/keys.h"

#include <gtest/gtest.h>

#include <random>

#include "console/keys.h"

namespace kx {
namespace {

// Feeds the bytes in one go, then expires at exactly the timeout, so that a last lone Esc comes
// out as a key and an unfinished sequence is given up. A test about the waiting itself must drive
// the decoder directly.
std::vector<TermInput> Decode(std::string_view bytes, int64_t now = 0) {
  KeyDecoder decoder;
  std::vector<TermInput> out;
  decoder.Feed(bytes, now, out);
  decoder.Expire(now + KeyDecoder::kEscTimeoutMs, out);
  return out;
}

// Gives each input a printable name, so that a whole result compares as a list of strings. The
// kinds of reply share "<reply>"; tests that tell them apart look at kind.
std::vector<std::string> Names(const std::vector<TermInput>& inputs) {
  std::vector<std::string> names;
  for (const TermInput& input : inputs) {
    switch (input.kind) {
      case TermInput::Kind::kKey:
        names.push_back(KeyName(input.key));
        break;
      case TermInput::Kind::kBreak:
        names.push_back("<break>");
        break;
      case TermInput::Kind::kPause:
        names.push_back("<pause>");
        break;
      case TermInput::Kind::kSuspend:
        names.push_back("<suspend>");
        break;
      default:
        names.push_back("<reply>");
        break;
    }
  }
  return names;
}

struct SequenceCase {
  const char* bytes;
  const char* key;
};

TEST(TerminalKeys, SequencesOfTheCommonTerminalsGivePcKeys) {
  const SequenceCase cases[] = {
      // xterm, normal and application cursor mode
      {"\x1b[A", "Up"},
      {"\x1b[B", "Down"},
      {"\x1b[C", "Right"},
      {"\x1b[D", "Left"},
      {"\x1bOA", "Up"},
      {"\x1bOB", "Down"},
      {"\x1bOC", "Right"},
      {"\x1bOD", "Left"},
      {"\x1b[H", "Home"},
      {"\x1b[F", "End"},
      {"\x1bOH", "Home"},
      {"\x1bOF", "End"},
      {"\x1bOP", "F1"},
      {"\x1bOQ", "F2"},
      {"\x1bOR", "F3"},
      {"\x1bOS", "F4"},
      // VT220
      {"\x1b[1~", "Home"},
      {"\x1b[2~", "Ins"},
      {"\x1b[3~", "Del"},
      {"\x1b[4~", "End"},
      {"\x1b[5~", "PgUp"},
      {"\x1b[6~", "PgDn"},
      {"\x1b[15~", "F5"},
      {"\x1b[17~", "F6"},
      {"\x1b[18~", "F7"},
      {"\x1b[19~", "F8"},
      {"\x1b[20~", "F9"},
      {"\x1b[21~", "F10"},
      {"\x1b[23~", "F11"},
      {"\x1b[24~", "F12"},
      // rxvt
      {"\x1b[7~", "Home"},
      {"\x1b[8~", "End"},
      {"\x1b[11~", "F1"},
      {"\x1b[12~", "F2"},
      {"\x1b[13~", "F3"},
      {"\x1b[14~", "F4"},
      {"\x1b[a", "Up"},
      {"\x1bOd", "Left"},
      {"\x1b[5^", "PgUp"},
      {"\x1b[3$", "Del"},
      // Linux console
      {"\x1b[[A", "F1"},
      {"\x1b[[E", "F5"},
      // modifiers are dropped
      {"\x1b[1;5A", "Up"},
      {"\x1b[1;2P", "F1"},
      {"\x1b[15;2~", "F5"},
      {"\x1b[24;6~", "F12"},
      {"\x1bO5P", "F1"},
      // single bytes
      {"\r", "Enter"},
      {"\n", "Enter"},
      {"\t", "Tab"},
      {"\x7f", "Backspace"},
      {"\x08", "Backspace"},
      {" ", "Space"},
      {"a", "a"},
      {"~", "~"},
      {"\x1b", "Esc"},
  };
  for (const SequenceCase& c : cases) {
    // The whole list is compared, so a sequence that also leaks one of its bytes as a key fails,
    // as does one that gives nothing.
    EXPECT_EQ(Names(Decode(c.bytes)), std::vector<std::string>{c.key}) << c.key;
  }
}

TEST(TerminalKeys, ExtendedKeysCarryTheirScanCodes) {
  const auto up = Decode("\x1b[A");
  ASSERT_EQ(up.size(), 1u);
  // An extended key has no character: ascii is 0 and the scan code tells which key it is.
  EXPECT_EQ(up[0].key, (PcKey{0, 72, true}));
  EXPECT_EQ(Decode("\x1b[24~")[0].key, (PcKey{0, 134, true}));
  // The DEL byte, 127, is turned into the PC's Backspace character, 8.
  EXPECT_EQ(Decode("\x7f")[0].key.ascii, 8);
}

TEST(TerminalKeys, BreakPauseAndSuspendAreControlKeys) {
  EXPECT_EQ(Names(Decode("a\x03")), (std::vector<std::string>{"a", "<break>"}));
  EXPECT_EQ(Names(Decode("\x13x")), (std::vector<std::string>{"<pause>", "x"}));
  // Byte 0x19 is a control character without a name, so it shows as its decimal code, 25.
  EXPECT_EQ(Names(Decode("\x1a\x19")), (std::vector<std::string>{"<suspend>", "#25"}));
}

TEST(TerminalKeys, LoneEscIsSettledOnlyAfterItsTimeout) {
  KeyDecoder decoder;
  std::vector<TermInput> out;
  decoder.Feed("\x1b", 1000, out);
  EXPECT_TRUE(out.empty());
  ASSERT_TRUE(decoder.Deadline());
  // The deadline counts from the time given to Feed, here 1000. The two calls below pin the
  // boundary: one millisecond before it nothing comes, at the deadline itself Esc does.
  EXPECT_EQ(*decoder.Deadline(), 1000 + KeyDecoder::kEscTimeoutMs);
  decoder.Expire(1000 + KeyDecoder::kEscTimeoutMs - 1, out);
  EXPECT_TRUE(out.empty());
  decoder.Expire(1000 + KeyDecoder::kEscTimeoutMs, out);
  EXPECT_EQ(Names(out), std::vector<std::string>{"Esc"});
  EXPECT_FALSE(decoder.Deadline());
}

TEST(TerminalKeys, SequenceSplitAcrossReadsWithinTheTimeout) {
  KeyDecoder decoder;
  std::vector<TermInput> out;
  decoder.Feed("\x1b", 0, out);
  decoder.Feed("[", 10, out);
  decoder.Feed("6~", 20, out);
  // No Expire is needed: the final "~" completes the sequence, and the 10 ms gaps are too short
  // for the Esc to be settled alone.
  EXPECT_EQ(Names(out), std::vector<std::string>{"PgDn"});
}

TEST(TerminalKeys, EscThenLateBytesAreSeparateKeys) {
  KeyDecoder decoder;
  std::vector<TermInput> out;
  decoder.Feed("\x1b", 0, out);
  // Expire is not called in between, so Feed itself must settle the overdue Esc before it looks at
  // the new bytes; otherwise "[A" would complete an Up key.
  decoder.Feed("[A", 100, out);
  EXPECT_EQ(Names(out), (std::vector<std::string>{"Esc", "[", "A"}));
}

TEST(TerminalKeys, EscFollowedByAKeyAndDoubleEsc) {
  EXPECT_EQ(Names(Decode("\x1bx")), (std::vector<std::string>{"Esc", "x"}));
  EXPECT_EQ(Names(Decode("\x1b\x1b")), (std::vector<std::string>{"Esc", "Esc"}));
  // The first Esc stands alone and the second opens the sequence for Down.
  EXPECT_EQ(Names(Decode("\x1b\x1b[B")), (std::vector<std::string>{"Esc", "Down"}));
}

TEST(TerminalKeys, UnknownUnfinishedAndBrokenSequencesGiveNothing) {
  // Well formed, but no key has this number. The two after it stop halfway and are dropped when
  // Decode expires them, unlike a lone Esc, which becomes a key.
  EXPECT_TRUE(Decode("\x1b[99~").empty());
  EXPECT_TRUE(Decode("\x1b[1;5").empty());
  EXPECT_TRUE(Decode("\x1bO").empty());
  EXPECT_TRUE(Decode("\x1b[200~").empty());
  // A control byte inside a sequence breaks it off and counts on its own.
  EXPECT_EQ(Names(Decode("\x1b[1\r")), std::vector<std::string>{"Enter"});
  // A runaway parameter list is dropped, and decoding goes on after it.
  EXPECT_EQ(Names(Decode("\x1b[" + std::string(100, '1') + "~q")), std::vector<std::string>{"q"});
}

TEST(TerminalKeys, Utf8AndNulGiveNothing) {
  EXPECT_TRUE(Decode("\xc3\xa4\xe2\x94\x80").empty());
  // The length is given because a string_view made from the bare literal would end at the NUL and
  // be empty, testing nothing.
  EXPECT_TRUE(Decode(std::string_view("\0", 1)).empty());
}

TEST(TerminalKeys, TerminalAnswersAreReportedNotTyped) {
  const auto mode = Decode("\x1b[?2026;2$y");
  ASSERT_EQ(mode.size(), 1u);
  EXPECT_EQ(mode[0].kind, TermInput::Kind::kModeReport);
  // The numbers between "?" and the final letters arrive as params, in order.
  EXPECT_EQ(mode[0].params, (std::vector<int>{2026, 2}));
  const auto attributes = Decode("\x1b[?62;4;22c");
  ASSERT_EQ(attributes.size(), 1u);
  EXPECT_EQ(attributes[0].kind, TermInput::Kind::kDeviceAttributes);
  EXPECT_EQ(attributes[0].params, (std::vector<int>{62, 4, 22}));
  const auto graphics = Decode("\x1b_Gi=31;OK\x1b\\z");
  ASSERT_EQ(graphics.size(), 2u);
  EXPECT_EQ(graphics[0].kind, TermInput::Kind::kGraphicsReply);
  // The z after the reply shows that its terminator, Esc and a backslash, was consumed and not
  // typed as keys.
  EXPECT_EQ(Names({graphics[1]}), std::vector<std::string>{"z"});
  // Other strings are swallowed whole.
  EXPECT_EQ(Names(Decode("\x1b]11;rgb:0000/0000/0000\x07k")), std::vector<std::string>{"k"});
  // This string ends with Esc and a backslash, the one above with the BEL byte; after either, the
  // k must come through as a key.
  EXPECT_EQ(Names(Decode("\x1bP1$r0m\x1b\\k")), std::vector<std::string>{"k"});
}

// Random bytes, fed in random slices at random times, never crash or stall the decoder;
// everything it gives is a key from the table, a printable or control character, or a
// break or pause.
TEST(TerminalKeys, GarbageIsHarmless) {
  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(1234);
  for (int round = 0; round < 200; ++round) {
    // One decoder lives through the 50 slices of a round, so a sequence cut off by one slice
    // carries over into the next.
    KeyDecoder decoder;
    std::vector<TermInput> out;
    int64_t now = 0;
    for (int slice = 0; slice < 50; ++slice) {
      std::string bytes;
      // From 0 to 11 bytes, so empty reads occur too.
      const int length = static_cast<int>(random() % 12);
      for (int i = 0; i < length; ++i) {
        // Lean on the bytes sequences are made of, so that many half-sequences occur.
        const char pool[] = "\x1b[O;1~5AP?$\x07\\_";
        // About one byte in three is drawn from all 256 values, the others from the pool. The - 1
        // leaves out the literal's closing NUL.
        bytes += random() % 3 == 0 ? static_cast<char>(random() % 256)
                                   : pool[random() % (sizeof pool - 1)];
      }
      // Time moves on by 0 to 79 ms and never back, as a steady clock would.
      now += random() % 80;
      decoder.Feed(bytes, now, out);
    }
    // Far beyond the last deadline, so whatever was pending is settled or dropped and none may
    // remain.
    decoder.Expire(now + 10000, out);
    EXPECT_FALSE(decoder.Deadline());
    for (const TermInput& input : out) {
      if (input.kind != TermInput::Kind::kKey) continue;
      // An input with neither a character nor a scan code would be no key at all.
      EXPECT_TRUE(input.key.ascii != 0 || input.key.scan != 0);
      EXPECT_TRUE(input.key.buffered);
    }
  }
}

}  // namespace
}  // namespace kx
