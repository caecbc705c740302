// SPDX-License-Identifier: MIT
// revertor-inspect as a process, given file and directory names that hold bytes a
// terminal acts on: escape sequences that set the window title and the clipboard,
// a bell, a carriage return and a line feed that forge lines, C1 controls and
// bytes that are not UTF-8. Every heading, report line and error line shows them
// escaped, in a UTF-8 locale and in an ASCII one; the JSON documents give each
// name so that it can be had again byte for byte.

#include <gtest/gtest.h>

#include <cstdint>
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

const std::string kUsage =
    "usage: revertor-inspect [--json] FILE... | --losses [DIR] | --diff A B (or --help)\n";

struct Locale {
  std::string name;
  std::string lang;
  bool utf8;
  std::string shown;  // kHostile as shown
};

const Locale kLocales[] = {{"Utf8", "LANG=C.UTF-8", true, kHostileInUtf8},
                           {"Ascii", "LANG=C", false, kHostileInAscii}};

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
  std::function<void(const ScratchDir&)> lay_out;
  std::vector<std::string> arguments;
  int status;
  bool on_standard_error;
  std::string expected;
};

const NameCase kNameCases[] = {
    {"ListingHeading",
     [](const ScratchDir& dir) { CopySampleConfig(dir, kHostile); },
     {kHostile},
     0,
     false,
     "{}: legacy configuration record (Config.Bbs), 9711 bytes\n"},
    {"MissingFile",
     [](const ScratchDir&) {},
     {kHostile},
     66,
     true,
     "revertor-inspect: {}: No such file or directory\n"},
    {"FileOfNoKind",
     [](const ScratchDir& dir) { dir.Write(kHostile, "hello"); },
     {kHostile},
     65,
     true,
     "revertor-inspect: {}: is none of TarvaCFG.Dat, MsgCFG.Dat, EventCFG.Dat, FileCFG.Dat, "
     "Config.Bbs by its name, nor by its size (5 bytes)\n"},
    {"UnknownOption",
     [](const ScratchDir&) {},
     {"--" + kHostile},
     64,
     true,
     "revertor-inspect: unknown option --{}; " + kUsage},
    {"DiffHeading",
     [](const ScratchDir& dir) {
       CopySampleConfig(dir, kHostile);
       CopySampleConfig(dir, "Config.BBs");
     },
     {"--diff", kHostile, "Config.BBs"},
     0,
     false,
     "{} and Config.BBs: legacy configuration record (Config.Bbs), no field differs\n"},
    {"DiffNote",
     [](const ScratchDir& dir) {
       fs::create_directory(dir / kHostile);
       dir.Write(kHostile + "/EventCFG.Dat", std::string(571, '\0'));
       dir.Write("EventCFG.Dat", std::string(570, '\0'));
     },
     {"--diff", "EventCFG.Dat", kHostile + "/EventCFG.Dat"},
     1,  // files of different sizes differ
     false,
     "{}/EventCFG.Dat: note: 1 byte more than the 570 of a whole EventCFG.Dat; the run does not "
     "read it\n"},
    {"DiffOfTwoKinds",
     [](const ScratchDir& dir) {
       CopySampleConfig(dir, kHostile);
       dir.Write("EventCFG.Dat", std::string(570, '\0'));
     },
     {"--diff", kHostile, "EventCFG.Dat"},
     2,
     true,
     "revertor-inspect: {} is Config.Bbs (legacy configuration record) but EventCFG.Dat is "
     "EventCFG.Dat (events): files of different kinds are not compared\n"},
    {"LossesHeading",
     [](const ScratchDir& dir) {
       fs::create_directory(dir / kHostile);
       CopySampleBoard(dir / kHostile);
     },
     {"--losses", kHostile},
     1,
     false,
     "Losses converting the board in {}: "},
    {"LossesOfAMissingDirectory",
     [](const ScratchDir&) {},
     {"--losses", kHostile},
     2,
     true,
     "revertor-inspect: {}: No such file or directory\n"},
    {"LossesWithoutGeneralSettings",
     [](const ScratchDir& dir) { fs::create_directory(dir / kHostile); },
     {"--losses", kHostile},
     2,
     true,
     "revertor-inspect: {}/TarvaCFG.Dat: No such file or directory; the run converts nothing "
     "without it\n"},
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const Locale& locale, std::ostream* os) { *os << locale.name; }

std::string WithName(std::string text, const std::string& shown) {
  for (std::size_t at; (at = text.find("{}")) != std::string::npos;) text.replace(at, 2, shown);
  return text;
}

class InspectorNames : public testing::TestWithParam<std::tuple<NameCase, Locale>> {};

TEST_P(InspectorNames, AreShownWithTheirControlBytesEscaped) {
  const auto& [c, locale] = GetParam();
  ScratchDir dir;
  c.lay_out(dir);

  RunResult run = RunInspector(dir.path(), c.arguments, InLocale(locale.lang));

  EXPECT_EQ(run.exit_status, c.status) << run.errors;
  const std::string& written = c.on_standard_error ? run.errors : run.output;
  EXPECT_NE(written.find(WithName(c.expected, locale.shown)), std::string::npos) << written;
  EXPECT_EQ(FirstRawControl(run.output, locale.utf8), "") << run.output;
  EXPECT_EQ(FirstRawControl(run.errors, locale.utf8), "") << run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    , InspectorNames, testing::Combine(testing::ValuesIn(kNameCases), testing::ValuesIn(kLocales)),
    [](const auto& info) { return std::get<0>(info.param).name + std::get<1>(info.param).name; });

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
  EXPECT_EQ(Jq(dir, listing.output, ".files[0] | has(\"file_hex\") | tostring"), "false");
}

}  // namespace
