// The verdict file: one short line of text, read whole and checked before it is believed.
#include "persist/castle_verdict.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "devices/kept_file.h"

namespace {

// The read buffer is one byte longer than this limit, so a file of 513 bytes or more fills it and
// is known to be too long without reading the rest.
constexpr std::size_t VERDICT_MAX_BYTES = 512;

// Takes one to six decimal digits and nothing else, so a sign or space fails and the largest
// value, 999999, cannot overflow atoi. On failure out is left alone.
bool verdict_number(const std::string& s, int& out)
{
    if (s.empty() || s.size() > 6)
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    out = std::atoi(s.c_str());
    return true;
}

}  // namespace

std::string castle_verdict_name(uint32_t identity)
{
    char name[32];
    std::snprintf(name, sizeof name, "verdict-%08x.txt", static_cast<unsigned>(identity));
    return name;
}

CastleVerdict read_castle_verdict(const char* path)
{
    CastleVerdict none;
    const int fd = open_regular_file(path);
    if (fd < 0)
        return none;
    char buf[VERDICT_MAX_BYTES + 1];
    std::size_t got = 0;
    // One read may return fewer bytes than asked for, so reading goes on until the end of the
    // file, an error or a full buffer.
    for (;;) {
        const ssize_t n = read(fd, buf + got, sizeof buf - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
        if (got == sizeof buf)
            break;
    }
    close(fd);
    // The closing newline shows that the line is complete: a file cut short before it is refused.
    if (got == 0 || got > VERDICT_MAX_BYTES || buf[got - 1] != '\n')
        return none;
    const std::string text(buf, got - 1);
    if (text.find('\n') != std::string::npos || text.find('\0') != std::string::npos)
        return none;
    CastleVerdict v;
    static const char not_winnable[] = "not winnable: ";
    // The length less 1 leaves out the literal's terminating zero, which the file's text does not
    // have.
    if (text.compare(0, sizeof not_winnable - 1, not_winnable) == 0) {
        v.cause = text.substr(sizeof not_winnable - 1);
        if (v.cause.empty())
            return none;
        v.kind = CastleVerdict::NOT_WINNABLE;
        return v;
    }
    static const char proved[] = "proved ";
    if (text.compare(0, sizeof proved - 1, proved) != 0)
        return none;
    const std::string rest = text.substr(sizeof proved - 1);
    const std::size_t space = rest.find(' ');
    // A second space lands in the second number and fails there as a non-digit. "proved 1281 1525"
    // passes; "proved 1525 1281" does not, as the score may not exceed the best. Failure returns
    // none, so a half-filled v never gets out.
    if (space == std::string::npos || !verdict_number(rest.substr(0, space), v.score) ||
        !verdict_number(rest.substr(space + 1), v.best_score) || v.score > v.best_score)
        return none;
    v.kind = CastleVerdict::PROVED;
    return v;
}

std::string castle_verdict_bytes(const CastleVerdict& v)
{
    if (v.kind == CastleVerdict::PROVED)
        return "proved " + std::to_string(v.score) + " " + std::to_string(v.best_score) + "\n";
    if (v.kind == CastleVerdict::NOT_WINNABLE) {
        // The prefix takes 14 bytes and the newline 1, so a cause cut to 480 gives at most 495
        // bytes, within what read_castle_verdict accepts.
        std::string cause = v.cause.substr(0, VERDICT_MAX_BYTES - 32);
        // A newline or zero byte inside the cause would make the reader refuse the whole file.
        for (char& c : cause)
            if (c == '\n' || c == '\0')
                c = ' ';
        // The reader also refuses an empty cause, so some words must stand in for it.
        return "not winnable: " + (cause.empty() ? std::string("no cause named") : cause) + "\n";
    }
    return "";
}

bool write_castle_verdict(const char* path, const CastleVerdict& v)
{
    const std::string text = castle_verdict_bytes(v);
    // An UNPROVED verdict has no bytes: nothing is written, and a file already there stays.
    if (text.empty())
        return false;
    return replace_file(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string castle_verdict_line(const CastleVerdict& v)
{
    char line[80];
    if (v.kind == CastleVerdict::PROVED)
        std::snprintf(line, sizeof line, "Proved Winnable: Score %d Of %d Reachable", v.score, v.best_score);
    else if (v.kind == CastleVerdict::NOT_WINNABLE)
        std::snprintf(line, sizeof line, "Not Winnable: %.60s", v.cause.c_str());
    else
        std::snprintf(line, sizeof line, "Not Proved");
    return line;
}
