// SPDX-License-Identifier: MIT
// Draws a status screen through the run's console as the conversion does, counting
// every block taken from the C++ heap meanwhile: the console is written while the
// file area records fill the run's heap, so it must take none. The exit status is
// the number of blocks (at most 254, 255 for a failed console call); the drawing
// itself goes to standard output, a console or a pipe, for the test to read.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "host/console.h"

namespace {

bool counting = false;
int blocks = 0;

void* Take(std::size_t size) {
  if (counting) ++blocks;
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Take(size); }
void* operator new[](std::size_t size) { return Take(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

int main() {
  // Longer than any text kept inside a string object, and than the console's own
  // buffers, so a copy of it would need the heap.
  std::string long_text(600, 'x');
  ConsoleOpen();
  counting = true;
  DosError error = ConsoleSetBackground(1);
  if (!error) error = ConsoleSetForeground(15);
  if (!error) error = ConsoleClear();
  if (!error) error = ConsoleWrite(long_text);
  ConsoleGoTo(2, 20);
  if (!error) error = ConsoleWrite("the banner of the run, drawn on row twenty");
  ConsoleGoTo(1, 24);
  ConsoleClearToEndOfRow();
  ConsoleGoTo(2, 24);
  if (!error) error = ConsoleWrite("a status line that replaces the one before it");
  ConsoleGoTo(1, 25);
  ConsoleSendHeldAndRestore();
  counting = false;
  // Only a failure is reported, below the drawing, so the screen stays as drawn.
  if (blocks || error) std::fprintf(stderr, "%d blocks taken, console error %d\n", blocks, error);
  if (error) return 255;
  return blocks < 255 ? blocks : 254;
}
