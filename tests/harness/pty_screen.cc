// SPDX-License-Identifier: MIT
#include "harness/pty_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "harness/child_environment.h"
#include "harness/reachable_program.h"

// ---- the emulated screen ----

void TerminalScreen::Release::operator()(VTerm* terminal) const { vterm_free(terminal); }

TerminalScreen::TerminalScreen(int columns, int rows)
    : terminal_(vterm_new(rows, columns)), columns_(columns), rows_(rows) {
  if (!terminal_) throw std::runtime_error("vterm_new failed");
  vterm_set_utf8(terminal_.get(), 1);
  // libvterm wants its screen reset before the first input; the 1 asks for a hard reset, which
  // also clears the cells.
  vterm_screen_reset(vterm_obtain_screen(terminal_.get()), 1);
}

TerminalScreen::TerminalScreen(const std::string& bytes, int columns, int rows)
    : TerminalScreen(columns, rows) {
  Feed(bytes);
}

TerminalScreen::~TerminalScreen() = default;
// A moved-from screen holds a null terminal_, so it may only be destroyed or assigned to.
TerminalScreen::TerminalScreen(TerminalScreen&&) noexcept = default;
TerminalScreen& TerminalScreen::operator=(TerminalScreen&&) noexcept = default;

void TerminalScreen::Feed(const std::string& bytes) {
  vterm_input_write(terminal_.get(), bytes.data(), bytes.size());
}

namespace {

CellColour ColourOf(const VTermScreen* screen, VTermColor colour, bool foreground) {
  CellColour result;
  result.is_default =
      foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour);
  if (VTERM_COLOR_IS_INDEXED(&colour)) result.index = colour.indexed.idx;
  // The conversion rewrites the colour as plain RGB in place, so the default and palette tests
  // have to come before it. `colour` is passed by value, which leaves the caller's cell as it was.
  vterm_screen_convert_color_to_rgb(screen, &colour);
  result.red = colour.rgb.red;
  result.green = colour.rgb.green;
  result.blue = colour.rgb.blue;
  return result;
}

}  // namespace

Cell TerminalScreen::CellAt(int column, int row) const {
  VTermScreen* screen = vterm_obtain_screen(terminal_.get());
  VTermScreenCell cell;
  // VTermPos puts the row first and counts from 0: column 80, row 25 becomes {24, 79}. A position
  // off the screen makes the call return 0.
  if (!vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &cell))
    throw std::out_of_range("no cell at column " + std::to_string(column) + ", row " +
                            std::to_string(row));
  Cell result;
  // An empty cell has code point 0 and reads as a blank. Any other code point is narrowed to one
  // char, so comparisons by character are meant for ASCII text.
  result.ch = cell.chars[0] == 0 ? ' ' : static_cast<char>(cell.chars[0]);
  result.foreground = ColourOf(screen, cell.fg, true);
  result.background = ColourOf(screen, cell.bg, false);
  return result;
}

std::string TerminalScreen::Row(int row) const {
  std::string text;
  for (int column = 1; column <= columns_; ++column) text += CellAt(column, row).ch;
  return text;
}

int TerminalScreen::CursorColumn() const {
  VTermPos position;
  vterm_state_get_cursorpos(vterm_obtain_state(terminal_.get()), &position);
  return position.col + 1;
}

int TerminalScreen::CursorRow() const {
  VTermPos position;
  vterm_state_get_cursorpos(vterm_obtain_state(terminal_.get()), &position);
  return position.row + 1;
}

std::string RowWith(int column, const std::string& text, int columns) {
  std::string row(static_cast<std::size_t>(columns), ' ');
  row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  // Text that runs over the right edge lengthens the row and is cut here: "abcd" at column 79 of
  // 80 makes 82 characters, of which "ab" stays. `column` has to be at least 1, since column - 1
  // is converted to an unsigned offset.
  row.resize(static_cast<std::size_t>(columns));
  return row;
}

std::vector<std::string> RowHistory(const std::string& bytes, int row, int columns, int rows) {
  TerminalScreen screen(columns, rows);
  std::vector<std::string> history{screen.Row(row)};
  auto take = [&] {
    std::string state = screen.Row(row);
    // Only neighbouring equal states are merged; a text that goes and comes back is listed twice.
    if (state != history.back()) history.push_back(state);
  };
  std::size_t shown = 0;
  // Each piece fed begins with an escape and ends before the next one. "ab", ESC[K, "cd" is fed as
  // "ab" and then ESC[K with "cd", so the row is never read between the erase and "cd".
  for (std::size_t at = bytes.find('\x1b'); at != std::string::npos;
       at = bytes.find('\x1b', at + 1)) {
    screen.Feed(bytes.substr(shown, at - shown));
    shown = at;
    take();
  }
  screen.Feed(bytes.substr(shown));
  take();
  return history;
}

namespace {

// The background that the parameters of an SGR sequence leave current, starting from
// `background` (empty: the default), as the parameters that select it again.
std::string BackgroundAfter(std::string background, const std::string& parameters) {
  std::vector<std::string> fields;
  std::stringstream split(parameters);
  for (std::string field; std::getline(split, field, ';');) fields.push_back(field);
  // ESC[m has no parameters and means the same as ESC[0m, so it is given one empty field, which is
  // read as 0 below.
  if (fields.empty()) fields.push_back("");
  for (std::size_t at = 0; at < fields.size(); ++at) {
    const std::string& field = fields[at];
    int value = field.empty() ? 0 : std::stoi(field);
    if (value == 0 || value == 49) {
      background.clear();
    } else if ((value >= 40 && value <= 47) || (value >= 100 && value <= 107)) {
      background = field;
    } else if (value == 48 && at + 1 < fields.size()) {
      // For "48;5;17", count is 2: the fields 48, 5 and 17 are joined again and `at` moves to the
      // 17, from where the loop steps on. The bound on i keeps a sequence that is cut short from
      // reading past the fields.
      std::size_t count = fields[at + 1] == "5" ? 2 : 4;  // 48;5;n or 48;2;r;g;b
      background.clear();
      for (std::size_t i = at; i <= at + count && i < fields.size(); ++i)
        background += (i == at ? "" : ";") + fields[i];
      at += count;
    } else if (value == 38 && at + 1 < fields.size()) {
      // The foreground's own parameters are stepped over; otherwise the 44 in "38;5;44" would be
      // taken for a blue background.
      at += fields[at + 1] == "5" ? 2 : 4;
    }
  }
  return background;
}

}  // namespace

std::string AsErasingInOwnColours(const std::string& bytes) {
  std::string shown;
  std::string background;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t escape = bytes.find("\x1b[", at);
    if (escape == std::string::npos) break;
    // The first byte that is no parameter ends the sequence and tells its kind. '?' counts as a
    // parameter so that private sequences such as ESC[?25l are copied whole.
    std::size_t final = bytes.find_first_not_of("0123456789;:?", escape + 2);
    if (final == std::string::npos) break;
    shown += bytes.substr(at, escape - at);
    std::string sequence = bytes.substr(escape, final + 1 - escape);
    char kind = bytes[final];
    if (kind == 'm') {
      background = BackgroundAfter(background, bytes.substr(escape + 2, final - escape - 2));
      shown += sequence;
    } else if (kind == 'J' || kind == 'K' || kind == 'X') {
      // With background "44", ESC[K becomes ESC[49m ESC[K ESC[44m. Only the background is changed
      // and put back, so the foreground and other attributes carry on through the erase.
      shown += "\x1b[49m" + sequence;
      if (!background.empty()) shown += "\x1b[" + background + "m";
    } else {
      shown += sequence;
    }
    at = final + 1;
  }
  // Whatever follows the last complete sequence, an unfinished one included, is passed on
  // unchanged.
  return shown + bytes.substr(at);
}

// ---- running the binary on a pseudo-terminal ----

double PtyRun::SecondsUntil(const std::string& text) const {
  std::string seen;
  for (const PtyChunk& chunk : chunks) {
    // The chunks are joined before the search, so a text split between two reads is found, with
    // the time of the chunk that completes it.
    seen += chunk.bytes;
    if (seen.find(text) != std::string::npos) return chunk.seconds;
  }
  return -1;
}

namespace {

std::vector<std::string> EnvironmentFor(const PtyOptions& options) {
  std::vector<std::string> entries;
  if (!options.term.empty()) entries.push_back("TERM=" + options.term);
  entries.insert(entries.end(), options.environment.begin(), options.environment.end());
  // A NO_COLOR of the tester's own would take the colours off every screen.
  return ChildEnvironment({"TERM", "COLUMNS", "LINES", "NO_COLOR"}, entries);
}

// In the child: a session of its own with the terminal as its controlling terminal
// and as its standard streams, so it is the terminal's foreground job.
[[noreturn]] void StartChild(int slave, const std::filesystem::path& directory, char** argv,
                             char** env) {
  // Blocked and ignored signals are inherited through fork and exec, so both are put back to
  // defaults here. Otherwise a runner started with SIGHUP ignored would hide how the run reacts to
  // it.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int signal_number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGTTOU, SIGTTIN})
    signal(signal_number, SIG_DFL);
  // A run ended by SIGQUIT leaves no core file in the board's directory.
  rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  // setsid comes first because only a session leader without a terminal can take one as its
  // controlling terminal. Failures leave by _exit, which runs none of the test process's exit
  // handlers and flushes none of its buffered output.
  if (setsid() < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) _exit(126);
  // The copies that dup2 makes do not carry close-on-exec, so these three stay open in the program
  // while `slave` itself closes.
  for (int stream = 0; stream < 3; ++stream)
    if (dup2(slave, stream) < 0) _exit(126);
  // The directory changes before the exec, so a relative path in argv[0] is resolved from
  // `directory`.
  if (chdir(directory.c_str()) != 0) _exit(126);
  execvpe(argv[0], argv, env);
  _exit(127);
}

// Reads whatever the terminal holds now; false when there was nothing.
bool ReadAvailable(int master, PtyRun& run, double seconds) {
  bool any = false;
  char buffer[4096];
  for (;;) {
    ssize_t count = read(master, buffer, sizeof buffer);
    // The master does not block, so an empty terminal gives -1 and ends the loop.
    if (count <= 0) break;
    run.raw.append(buffer, static_cast<std::size_t>(count));
    run.chunks.push_back({seconds, std::string(buffer, static_cast<std::size_t>(count))});
    any = true;
  }
  return any;
}

}  // namespace

PtyRun RunOnTerminal(const std::filesystem::path& directory, const PtyOptions& options) {
  std::vector<std::string> argv = options.command;
  if (argv.empty()) {
    argv = options.wrapper;
    // A wrapper may run the binary as another user, who must be able to reach it.
    argv.push_back(options.wrapper.empty() ? REVERTOR_BINARY : ReachableByOthers(REVERTOR_BINARY));
    argv.insert(argv.end(), options.arguments.begin(), options.arguments.end());
  }
  std::vector<std::string> env = EnvironmentFor(options);
  auto argv_pointers = PointersTo(argv);
  auto env_pointers = PointersTo(env);

  int master = -1, slave = -1;
  winsize size{};
  size.ws_col = static_cast<unsigned short>(options.columns);
  size.ws_row = static_cast<unsigned short>(options.rows);
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0)
    throw std::runtime_error("openpty failed: " + std::string(std::strerror(errno)));
  // Close-on-exec keeps the harness's two handles out of the program, which then has the terminal
  // through its standard streams alone.
  fcntl(master, F_SETFD, FD_CLOEXEC);
  fcntl(slave, F_SETFD, FD_CLOEXEC);
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

  PtyRun run;
  if (options.local_flags != 0) {
    termios settings;
    tcgetattr(slave, &settings);
    settings.c_lflag |= options.local_flags;
    tcsetattr(slave, TCSANOW, &settings);
  }
  // Taken after local_flags are set, so that they belong to the state the run has to give back.
  tcgetattr(slave, &run.before);
  auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };

  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) StartChild(slave, directory, argv_pointers.data(), env_pointers.data());

  bool during_taken = false;
  std::size_t next_action = 0;
  double trigger_seen = -1;  // when the next action's text first appeared
  std::size_t since = 0;     // where the output after the previous action begins
  int status = 0;
  for (;;) {
    pollfd ready{master, POLLIN, 0};
    // The wait is at most 10 ms, so delays, the child's end and the timeout are looked at even
    // while the run is silent.
    poll(&ready, 1, 10);
    ReadAvailable(master, run, elapsed());
    // The first output is taken as the sign that the run has made its settings; they are read once
    // and not updated later.
    if (!during_taken && !run.raw.empty()) {
      tcgetattr(slave, &run.during);
      during_taken = true;
    }
    // Several actions may fall due in one pass. The search starts at `since`, so output that came
    // before the previous action cannot set off the next one; an empty after_output matches at
    // once.
    while (next_action < options.actions.size() &&
           run.raw.find(options.actions[next_action].after_output, since) != std::string::npos) {
      const PtyAction& action = options.actions[next_action];
      if (trigger_seen < 0) trigger_seen = elapsed();
      // The action stays pending and is tried again on the next pass: with a delay of 0.2, a text
      // seen at 1.00 s leads to the action on the first pass from 1.20 s on.
      if (elapsed() - trigger_seen < action.delay_seconds) break;
      ++next_action;
      trigger_seen = -1;
      // Set before the keys are written, so their echo counts as output after this action and may
      // trigger the next.
      since = run.raw.size();
      run.action_seconds.push_back(elapsed());
      if (!action.keys.empty() && write(master, action.keys.data(), action.keys.size()) !=
                                      static_cast<ssize_t>(action.keys.size()))
        throw std::runtime_error("cannot type on the terminal");
      if (action.signal_number != 0) kill(child, action.signal_number);
      if (action.columns != 0 || action.rows != 0) {
        winsize resized{};
        resized.ws_col = static_cast<unsigned short>(action.columns);
        resized.ws_row = static_cast<unsigned short>(action.rows);
        if (ioctl(master, TIOCSWINSZ, &resized) != 0)
          throw std::runtime_error("cannot resize the terminal");
      }
    }
    // The child is looked for after the actions, and WNOHANG keeps the loop going while it lives.
    // Once this call has reaped it, the pid must not be signalled again.
    if (waitpid(child, &status, WNOHANG) == child) break;
    if (elapsed() > options.timeout_seconds) {
      run.timed_out = true;
      kill(child, SIGKILL);
      // SIGKILL cannot be caught, so this blocking wait ends. A run that is timed out this way
      // therefore also reports SIGKILL in signal_number.
      waitpid(child, &status, 0);
      break;
    }
  }
  // The child has gone; what it wrote is still in the terminal.
  while (ReadAvailable(master, run, elapsed())) {
  }
  run.seconds = elapsed();
  if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal_number = WTERMSIG(status);

  // The slave is still open here, which keeps the terminal, its settings and its unread input
  // alive after the child has gone.
  tcgetattr(slave, &run.after);
  // O_NONBLOCK belongs to the open file that the child's streams shared, so it is set only now;
  // earlier, the run's own reads would have stopped blocking. Without it, the loop below would
  // hang once no input is left.
  fcntl(slave, F_SETFL, fcntl(slave, F_GETFL) | O_NONBLOCK);
  char buffer[4096];
  for (ssize_t count; (count = read(slave, buffer, sizeof buffer)) > 0;)
    run.pending_input.append(buffer, static_cast<std::size_t>(count));
  close(slave);
  close(master);
  return run;
}

std::string SettingsDifference(const termios& a, const termios& b) {
  std::ostringstream out;
  auto flags = [&](const char* name, tcflag_t x, tcflag_t y) {
    // Flags are shown in octal with a leading 0: 8 against 0 in c_lflag gives "c_lflag 010 vs 00;
    // ". The stream goes back to decimal for the c_cc figures.
    if (x != y) out << name << " 0" << std::oct << x << " vs 0" << y << std::dec << "; ";
  };
  flags("c_iflag", a.c_iflag, b.c_iflag);
  flags("c_oflag", a.c_oflag, b.c_oflag);
  flags("c_cflag", a.c_cflag, b.c_cflag);
  flags("c_lflag", a.c_lflag, b.c_lflag);
  for (std::size_t i = 0; i < NCCS; ++i)
    if (a.c_cc[i] != b.c_cc[i])
      out << "c_cc[" << i << "] " << int{a.c_cc[i]} << " vs " << int{b.c_cc[i]} << "; ";
  if (cfgetispeed(&a) != cfgetispeed(&b) || cfgetospeed(&a) != cfgetospeed(&b)) out << "speed; ";
  return out.str();
}

std::string NotGivenBack(const PtyRun& run) {
  std::string problems;
  std::string settings = SettingsDifference(run.before, run.after);
  if (!settings.empty()) problems += "settings differ: " + settings;
  constexpr std::string_view kReset = "\x1b[0m";
  bool coloured = false;
  for (std::size_t at = run.raw.find("\x1b["); at != std::string::npos && !coloured;
       at = run.raw.find("\x1b[", at + 1)) {
    // Without '?' among the parameters, ESC[?25l stops at the '?' and does not count as colour.
    // Any sequence ending in 'm' does count, a lone reset included.
    std::size_t final = run.raw.find_first_not_of("0123456789;", at + 2);
    coloured = final != std::string::npos && run.raw[final] == 'm';
  }
  // The reset has to be the very last bytes in its long form: a line end after it, or ESC[m in its
  // place, is reported.
  if (coloured && !std::string_view(run.raw).ends_with(kReset))
    problems += "attributes not reset at the end";
  return problems;
}

std::size_t CountOf(const std::string& bytes, const std::string& text) {
  std::size_t count = 0;
  // The search moves on by one byte, not by the length of the text, so "aa" is found twice in
  // "aaa".
  for (std::size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1))
    ++count;
  return count;
}
