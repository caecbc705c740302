// SPDX-License-Identifier: MIT
// revertor-inspect as a process, given file and directory names that hold bytes a
// terminal acts on: escape sequences that set the window title and the clipboard,
// a bell, a carriage return and a line feed that forge lines, C1 controls and
// bytes that are not UTF-8. Every heading, report line and error line shows them
// escaped, in a UTF-8 locale and in an ASCII one; the JSON documents give each
// name so that it can be had again byte for byte.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSample = REVERTOR_SAMPLE_DIR;

// Sets the title (OSC 0), writes the clipboard (OSC 52), colours the screen, then a
// CSI as one C1 byte, a carriage return, a byte that is never UTF-8, U+009B (the
// same CSI written as UTF-8) and a line feed.
const std::string kHostile =
    "x\x1B]0;PWNED\x07\x1B]52;c;SGVsbG8=\x07\x1B[31mred\x9B\r\xFF\xC2\x9B\n.dat";

// kHostile as the inspector shows it where the output is UTF-8: each control
// byte, each byte of U+009B and each byte of no UTF-8 sequence as \xNN.
const std::string kHostileInUtf8 =
    "x\\x1B]0;PWNED\\x07\\x1B]52;c;SGVsbG8=\\x07\\x1B[31mred\\x9B\\x0D\\xFF\\xC2\\x9B\\x0A.dat";
// Where it is not: the C1 controls are the bytes 0x80 .. 0x9F, and the bytes above
// them are characters of the locale's own set, passed on.
const std::string kHostileInAscii =
    "x\\x1B]0;PWNED\\x07\\x1B]52;c;SGVsbG8=\\x07\\x1B[31mred\\x9B\\x0D\xFF\xC2\\x9B\\x0A.dat";

// Names that deceive the eye: a right-to-left override that makes
// "\u202ETAD.GFCavraT" read as "TarvaCFG.DAT", isolates, zero-width characters, a
// byte order mark, the line and paragraph separators and the Arabic letter mark,
// around a word of accented letters, which is shown as it is.
const std::string kDeceptive =
    "\xE2\x80\xAETAD.GFCavraT\xE2\x81\xA6"
    "caf\xC3\xA9\xE2\x81\xA9\xE2\x80\x8B\xEF\xBB\xBF\xE2\x80\xA8"
    "\xE2\x80\xA9\xD8\x9C.old";
// In every locale each byte of those characters is shown as \xNN.
const std::string kDeceptiveShown =
    "\\xE2\\x80\\xAETAD.GFCavraT\\xE2\\x81\\xA6"
    "caf\xC3\xA9\\xE2\\x81\\xA9\\xE2\\x80\\x8B"
    "\\xEF\\xBB\\xBF\\xE2\\x80\\xA8\\xE2\\x80\\xA9\\xD8\\x9C.old";

// A hostile name, and how the inspector shows it where the output is UTF-8 and
// where it is not.
struct HostileName {
  std::string name;
  std::string bytes;
  std::string in_utf8;
  std::string in_ascii;
};

const HostileName kHostileNames[] = {
    {"Controls", kHostile, kHostileInUtf8, kHostileInAscii},
    {"Deceptive", kDeceptive, kDeceptiveShown, kDeceptiveShown},
};

const std::string kUsage =
    "usage: revertor-inspect [--json] FILE... | --losses [DIR] | --diff A B (or --help)\n";

struct Locale {
  std::string name;
  std::string lang;
  bool utf8;
};

const Locale kLocales[] = {{"Utf8", "LANG=C.UTF-8", true}, {"Ascii", "LANG=C", false}};

// The UTF-8 of `code`, a code point of the Basic Multilingual Plane.
std::string Utf8Of(std::uint32_t code) {
  auto byte = [](std::uint32_t bits) { return static_cast<char>(bits); };
  if (code < 0x80) return std::string(1, byte(code));
  if (code < 0x800) return {byte(0xC0 | (code >> 6)), byte(0x80 | (code & 0x3F))};
  return {byte(0xE0 | (code >> 12)), byte(0x80 | ((code >> 6) & 0x3F)), byte(0x80 | (code & 0x3F))};
}

// A character of `text` that changes the order or the look of what follows it
// without showing itself (a bidirectional control, a zero-width character, a line
// or paragraph separator), as its code point and place; "" when there is none.
// Its bytes are looked for in every locale: a terminal that takes UTF-8 acts on
// them whatever the locale says.
std::string FirstRawInvisible(const std::string& text) {
  const std::pair<std::uint32_t, std::uint32_t> kInvisible[] = {
      {0x061C, 0x061C}, {0x200B, 0x200F}, {0x2028, 0x202E}, {0x2066, 0x2069}, {0xFEFF, 0xFEFF}};
  for (const auto& [first, last] : kInvisible)
    for (std::uint32_t code = first; code <= last; ++code)
      if (std::size_t at = text.find(Utf8Of(code)); at != std::string::npos) {
        char shown[16];
        std::snprintf(shown, sizeof shown, "U+%04X", static_cast<unsigned>(code));
        return shown + std::string(" at ") + std::to_string(at);
      }
  return "";
}

void CopySampleConfig(const ScratchDir& dir, const std::string& name) {
  fs::copy_file(kSample / "expected" / "Config.BBs", dir / name);
}

void CopySampleBoard(const fs::path& to) {
  for (const char* input : {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat"})
    fs::copy_file(kSample / input, to / input);
}

// A description of the first character of `text` that a terminal would act on
// (a control other than the line feed that ends a line, or where the output is
// UTF-8 a byte of no sequence), or "" when there is none.
std::string FirstRawControl(const std::string& text, bool utf8) {
  for (std::size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    std::uint32_t code = byte;
    std::size_t length = 1;
    if (utf8 && byte >= 0x80) {
      length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
      if (length == 0 || byte > 0xF4 || i + length > text.size())
        return "byte " + std::to_string(byte) + " of no UTF-8 sequence at " + std::to_string(i);
      code = byte & (0x7F >> length);
      for (std::size_t k = 1; k < length; ++k) {
        auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return "cut UTF-8 sequence at " + std::to_string(i);
        code = (code << 6) | (next & 0x3F);
      }
    }
    if ((code < 0x20 && code != '\n') || (code >= 0x7F && code < 0xA0))
      return "control " + std::to_string(code) + " at " + std::to_string(i);
    i += length;
  }
  return "";
}

// One command given hostile names, and what it must write: `expected` is a line
// of standard output or of standard error, with "{}" for the hostile name as
// shown.
struct NameCase {
  std::string name;
  std::function<void(const ScratchDir&, const std::string& name)> lay_out;
  std::vector<std::string> arguments;
  int status;
  bool on_standard_error;
  std::string expected;
};

const NameCase kNameCases[] = {
    {"ListingHeading",
     [](const ScratchDir& dir, const std::string& name) { CopySampleConfig(dir, name); },
     {"{}"},
     0,
     false,
     "{}: legacy configuration record (Config.Bbs), 9711 bytes\n"},
    {"MissingFile",
     [](const ScratchDir&, const std::string&) {},
     {"{}"},
     66,
     true,
     "revertor-inspect: {}: No such file or directory\n"},
    {"FileOfNoKind",
     [](const ScratchDir& dir, const std::string& name) { dir.Write(name, "hello"); },
     {"{}"},
     65,
     true,
     "revertor-inspect: {}: is none of TarvaCFG.Dat, MsgCFG.Dat, EventCFG.Dat, FileCFG.Dat, "
     "Config.Bbs by its name, nor by its size (5 bytes)\n"},
    {"UnknownOption",
     [](const ScratchDir&, const std::string&) {},
     {"--{}"},
     64,
     true,
     "revertor-inspect: unknown option --{}; " + kUsage},
    {"DiffHeading",
     [](const ScratchDir& dir, const std::string& name) {
       CopySampleConfig(dir, name);
       CopySampleConfig(dir, "Config.BBs");
     },
     {"--diff", "{}", "Config.BBs"},
     0,
     false,
     "{} and Config.BBs: legacy configuration record (Config.Bbs), no field differs\n"},
    {"DiffNote",
     [](const ScratchDir& dir, const std::string& name) {
       fs::create_directory(dir / name);
       dir.Write(name + "/EventCFG.Dat", std::string(571, '\0'));
       dir.Write("EventCFG.Dat", std::string(570, '\0'));
     },
     {"--diff", "EventCFG.Dat", "{}/EventCFG.Dat"},
     1,  // files of different sizes differ
     false,
     "{}/EventCFG.Dat: note: 1 byte more than the 570 of a whole EventCFG.Dat; the run does not "
     "read it\n"},
    {"DiffOfTwoKinds",
     [](const ScratchDir& dir, const std::string& name) {
       CopySampleConfig(dir, name);
       dir.Write("EventCFG.Dat", std::string(570, '\0'));
     },
     {"--diff", "{}", "EventCFG.Dat"},
     2,
     true,
     "revertor-inspect: {} is Config.Bbs (legacy configuration record) but EventCFG.Dat is "
     "EventCFG.Dat (events): files of different kinds are not compared\n"},
    {"LossesHeading",
     [](const ScratchDir& dir, const std::string& name) {
       fs::create_directory(dir / name);
       CopySampleBoard(dir / name);
     },
     {"--losses", "{}"},
     1,
     false,
     "Losses converting the board in {}: "},
    {"LossesOfAMissingDirectory",
     [](const ScratchDir&, const std::string&) {},
     {"--losses", "{}"},
     2,
     true,
     "revertor-inspect: {}: No such file or directory\n"},
    {"LossesWithoutGeneralSettings",
     [](const ScratchDir& dir, const std::string& name) { fs::create_directory(dir / name); },
     {"--losses", "{}"},
     2,
     true,
     "revertor-inspect: {}/TarvaCFG.Dat: No such file or directory; the run converts nothing "
     "without it\n"},
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const HostileName& name, std::ostream* os) { *os << name.name; }
void PrintTo(const Locale& locale, std::ostream* os) { *os << locale.name; }

std::string WithName(std::string text, const std::string& shown) {
  for (std::size_t at; (at = text.find("{}")) != std::string::npos;) text.replace(at, 2, shown);
  return text;
}

class InspectorNames : public testing::TestWithParam<std::tuple<NameCase, HostileName, Locale>> {};

TEST_P(InspectorNames, AreShownWithTheirControlBytesEscaped) {
  const auto& [c, name, locale] = GetParam();
  ScratchDir dir;
  c.lay_out(dir, name.bytes);
  std::vector<std::string> arguments;
  for (const std::string& argument : c.arguments)
    arguments.push_back(WithName(argument, name.bytes));

  RunResult run = RunInspector(dir.path(), arguments, InLocale(locale.lang));

  EXPECT_EQ(run.exit_status, c.status) << run.errors;
  const std::string& written = c.on_standard_error ? run.errors : run.output;
  const std::string& shown = locale.utf8 ? name.in_utf8 : name.in_ascii;
  EXPECT_NE(written.find(WithName(c.expected, shown)), std::string::npos) << written;
  EXPECT_EQ(FirstRawControl(run.output, locale.utf8), "") << run.output;
  EXPECT_EQ(FirstRawControl(run.errors, locale.utf8), "") << run.errors;
  EXPECT_EQ(FirstRawInvisible(run.output), "") << run.output;
  EXPECT_EQ(FirstRawInvisible(run.errors), "") << run.errors;
}

INSTANTIATE_TEST_SUITE_P(, InspectorNames,
                         testing::Combine(testing::ValuesIn(kNameCases),
                                          testing::ValuesIn(kHostileNames),
                                          testing::ValuesIn(kLocales)),
                         [](const auto& info) {
                           return std::get<0>(info.param).name + std::get<1>(info.param).name +
                                  std::get<2>(info.param).name;
                         });

// jq's output for `filter` over `json`, with -j: strings raw, nothing added.
std::string Jq(const ScratchDir& dir, const std::string& json, const std::string& filter) {
  dir.Write("jq-input.json", json);
  RunOptions options;
  options.arguments = {"-j", filter, "jq-input.json"};
  RunResult run = RunProgram("jq", dir.path(), options);
  if (run.exit_status != 0) return "(jq: " + run.errors + ")";
  return run.output;
}

std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

// A name that is not UTF-8 comes with its bytes in hexadecimal: the name from
// them is that of the file, which can be opened again.
TEST(InspectorJsonNames, NameThatIsNotUtf8IsGivenAgainByItsHexadecimal) {
  const std::string board = kHostile + "board";
  ScratchDir dir;
  CopySampleConfig(dir, kHostile);
  fs::create_directory(dir / board);
  CopySampleBoard(dir / board);

  RunResult listing = RunInspector(dir.path(), {"--json", kHostile}, InLocale("LANG=C"));
  ASSERT_EQ(listing.exit_status, 0) << listing.errors;
  EXPECT_EQ(FirstRawControl(listing.output, true), "");
  EXPECT_EQ(FromHex(Jq(dir, listing.output, ".files[0].file_hex")), kHostile);
  // The string itself is what a script shows: the bytes of no sequence as U+FFFD,
  // U+009B and the other controls as they are.
  EXPECT_EQ(Jq(dir, listing.output, ".files[0].file"),
            "x\x1B]0;PWNED\x07\x1B]52;c;SGVsbG8=\x07\x1B[31mred\xEF\xBF\xBD\r\xEF\xBF\xBD\xC2\x9B"
            "\n.dat");

  RunResult diff =
      RunInspector(dir.path(), {"--json", "--diff", kHostile, kHostile}, InLocale("LANG=C"));
  ASSERT_EQ(diff.exit_status, 0) << diff.errors;
  EXPECT_EQ(FromHex(Jq(dir, diff.output, ".a.file_hex")), kHostile);
  EXPECT_EQ(FromHex(Jq(dir, diff.output, ".b.file_hex")), kHostile);

  RunResult losses = RunInspector(dir.path(), {"--json", "--losses", board}, InLocale("LANG=C"));
  ASSERT_EQ(losses.exit_status, 1) << losses.errors;
  EXPECT_EQ(FirstRawControl(losses.output, true), "");
  EXPECT_EQ(FromHex(Jq(dir, losses.output, ".directory_hex")), board);
  std::string first = FromHex(Jq(dir, losses.output, ".files[0].file_hex"));
  EXPECT_EQ(first, board + "/TarvaCFG.Dat");
  EXPECT_TRUE(fs::is_regular_file(dir / first));
  // The losses' own "file" is the entry's name in the board's directory.
  EXPECT_EQ(Jq(dir, losses.output, "[.losses[] | has(\"file_hex\")] | any | tostring"), "false");
}

// A name that is UTF-8, however many controls it holds, is its JSON string alone.
TEST(InspectorJsonNames, Utf8NameIsItsStringAndHasNoHexadecimal) {
  const std::string name = "Caf\xC3\xA9\x1B[2J\x07\xC2\x85\xCE\xA9mega.old";
  ScratchDir dir;
  CopySampleConfig(dir, name);

  RunResult listing = RunInspector(dir.path(), {"--json", name}, InLocale("LANG=C.UTF-8"));

  ASSERT_EQ(listing.exit_status, 0) << listing.errors;
  EXPECT_EQ(FirstRawControl(listing.output, true), "");
  EXPECT_EQ(Jq(dir, listing.output, ".files[0].file"), name);
  // Control characters are written as \u escapes in small letters, as the others are.
  EXPECT_NE(listing.output.find("\"Caf\xC3\xA9\\u001b[2J\\u0007\\u0085\xCE\xA9mega.old\""),
            std::string::npos)
      << listing.output.substr(0, 200);
  EXPECT_EQ(Jq(dir, listing.output, ".files[0] | has(\"file_hex\") | tostring"), "false");
}

// A name with characters that deceive the eye is UTF-8, so it is its JSON string
// alone: they are written as \u escapes, which a terminal showing the document
// does not act on, and which give the name back exactly.
TEST(InspectorJsonNames, InvisibleCharactersAreEscapedAndTheNameKeptExact) {
  ScratchDir dir;
  // The board's directory: the name without its first character, the override.
  const std::string board = kDeceptive.substr(3);
  CopySampleConfig(dir, kDeceptive);
  fs::create_directory(dir / board);
  CopySampleBoard(dir / board);

  RunResult listing = RunInspector(dir.path(), {"--json", kDeceptive}, InLocale("LANG=C.UTF-8"));
  ASSERT_EQ(listing.exit_status, 0) << listing.errors;
  EXPECT_EQ(FirstRawInvisible(listing.output), "");
  EXPECT_NE(listing.output.find("\"\\u202eTAD.GFCavraT\\u2066caf\xC3\xA9\\u2069\\u200b\\ufeff"
                                "\\u2028\\u2029\\u061c.old\""),
            std::string::npos)
      << listing.output;
  EXPECT_EQ(Jq(dir, listing.output, ".files[0].file"), kDeceptive);
  EXPECT_EQ(Jq(dir, listing.output, ".files[0] | has(\"file_hex\") | tostring"), "false");

  RunResult losses =
      RunInspector(dir.path(), {"--json", "--losses", board}, InLocale("LANG=C.UTF-8"));
  ASSERT_EQ(losses.exit_status, 1) << losses.errors;
  EXPECT_EQ(FirstRawInvisible(losses.output), "");
  EXPECT_EQ(Jq(dir, losses.output, ".directory"), board);
  EXPECT_EQ(Jq(dir, losses.output, ".files[0].file"), board + "/TarvaCFG.Dat");
}

}  // namespace
