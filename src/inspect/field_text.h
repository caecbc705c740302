// How the inspector writes the value of one field: numbers in decimal, runs of
// bytes or words separated by blanks, texts as their length byte and their
// characters, times and dates with the reading the board gives them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// What stops a text short of its length byte: the characters a reader takes
// (the conversion reads at most that many of a field of the board's files), or the
// field's own capacity (a legacy field never holds more).
enum class TextLimit { kRead, kCapacity };

// The text at `offset` of `record`: "[12] \"CONNECT 4800\"". At most `limit`
// characters are shown, and never past the record's end; a length byte above the
// limit is noted after them, "(16 read)" or "(over capacity 40)". Characters outside printable
// ASCII are shown as \xNN.
std::string TextField(std::span<const std::uint8_t> record, std::size_t offset, std::size_t limit,
                      TextLimit why);

// `count` bytes, or words, from `offset`, in decimal, separated by blanks.
std::string ByteList(std::span<const std::uint8_t> record, std::size_t offset, std::size_t count);
std::string WordList(std::span<const std::uint8_t> record, std::size_t offset, std::size_t count);

// A time of day in seconds after midnight with its reading: "30600 (08:30:00)";
// -1 is "-1 (no time)".
std::string TimeOfDayValue(std::int32_t seconds);

// A day number with its date: "144096 (07/10/1994)"; -1 is "-1 (no date)".
std::string DayNumberValue(std::int32_t day_number);

// An offset in the form the layouts give it: "0x053D".
std::string HexOffset(std::size_t offset);
