// The message lines, written only through here.
#include "state/messages.h"

#include <cstdarg>
#include <cstdio>

#include "state/game_state.h"

namespace {

char* field(int line) { return line == 1 ? game.message_line1 : game.message_line2; }
// Must choose the same line as field, since the two are passed together as buffer and limit; any
// number but 1 means the second line.
size_t field_size(int line) { return line == 1 ? sizeof game.message_line1 : sizeof game.message_line2; }

}  // namespace

void say(const char* line1, const char* line2)
{
    say_line(1, line1);
    say_line(2, line2);
}

// The "%s" keeps a percent sign in text from being read as a format.
void say_line(int line, const char* text) { std::snprintf(field(line), field_size(line), "%s", text); }

void sayf(int line, const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(field(line), field_size(line), format, args);
    va_end(args);
}

void clear_messages() { say("", ""); }
