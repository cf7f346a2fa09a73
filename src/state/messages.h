// The two message lines under the room: how every command and check reports. Each line is
// cut to its field, so a long name can never run past it.
#pragma once

// Both lines at once; the second is empty unless given.
void say(const char* line1, const char* line2 = "");
// One line (1 or 2) as it is; the other stays.
void say_line(int line, const char* text);
// One line (1 or 2), formatted; the other stays.
void sayf(int line, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Both lines empty.
void clear_messages();
