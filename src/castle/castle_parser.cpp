// The castle source format, one room after the other:
//
//   # a comment (a line whose first non-blank character is '#')
//   room 12
//   exits 11 0 13 0 0 0        up down right left stair-m stair-n, 0 = none; may end in "# ..."
//   |ccccccccccccccccccccccccc|  19 tile rows of exactly 25 characters, row 0 first
//   text |The Armoury|          5 text lines of 0..25 characters
//   end
//
// Outside the rooms stand the castle's own lines (castle_header.cpp). Blank lines and comments
// may stand anywhere. Only the parts of a room are checked here;
// what the tiles and exits mean is the checks' business.
#include "castle/castle_parser.h"

#include "castle/castle_header.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <vector>

namespace castlec {
namespace {

// Turns castle source text into the rooms of a shared Castle, one trimmed line at a time. run()
// counts lines and drops blanks and comments, and take() hands the rest to the handler for the
// current state, which moves from the room line through exits, rows and text to the end line. The
// exits, row and text handlers report a line they do not recognise and may pass it on to a later
// state, so a missing part need not hide what follows. parse_castle_source() makes a new Parser
// per text, so a room cannot continue into another text.
std::string trim(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

bool starts_with(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// The text between the first and the last bar of a trimmed line that begins with a bar.
bool between_bars(const std::string& line, std::string& inside)
{
    // A lone "|" is both first and last character, so the length test keeps size() - 2 from
    // wrapping around; "||" gives an empty string.
    if (line.size() < 2 || line.front() != '|' || line.back() != '|')
        return false;
    inside = line.substr(1, line.size() - 2);
    return true;
}

// Reads a whole non-negative decimal number; false for anything else.
bool read_number(const std::string& word, int& value)
{
    // Six digits at most keep the result at 999999 or less, which fits the int; an empty word, as
    // after a bare "room", is refused.
    if (word.empty() || word.size() > 6)
        return false;
    value = 0;
    for (char c : word) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

class Parser {
public:
    Parser(const std::string& file, Castle& castle, Diagnostics& d) : file_(file), castle_(castle), d_(d) {}

    void run(const std::string& text)
    {
        std::istringstream in(text);
        std::string raw;
        while (std::getline(in, raw)) {
            ++line_no_;
            if (!raw.empty() && raw.back() == '\r')
                raw.pop_back();
            const std::string line = trim(raw);
            if (line.empty() || line[0] == '#')
                continue;
            take(line);
        }
        if (state_ != State::OUTSIDE)
            error("room " + std::to_string(number_) + " has no \"end\" line");
    }

private:
    enum class State { OUTSIDE, EXITS, ROWS, TEXT, END };

    SourceLine here() const { return SourceLine{file_, line_no_}; }
    void error(const std::string& message) { d_.error(here(), message); }

    void take(const std::string& line)
    {
        switch (state_) {
        case State::OUTSIDE: start_room(line); break;
        case State::EXITS: read_exits(line); break;
        case State::ROWS: read_row(line); break;
        case State::TEXT: read_text(line); break;
        case State::END: finish_room(line); break;
        }
    }

    void start_room(const std::string& line)
    {
        std::istringstream words(line);
        std::string keyword, number, extra;
        words >> keyword >> number;
        int n = 0;
        if (keyword != "room" && parse_castle_line(line, here(), castle_, d_))
            return;
        if (keyword != "room" || (words >> extra) || !read_number(number, n)) {
            error("expected \"room N\", found \"" + line + "\"");
            return;
        }
        if (n < 1 || n > ROOMS) {
            error("room number " + number + " is not between 1 and 84");
            n = 0;
        } else if (castle_.room(n).defined) {
            const SourceLine& first = castle_.room(n).header;
            error("room " + number + " is defined twice (first at " + first.file + ":" + std::to_string(first.line) +
                  ")");
            // Zero selects the scratch room below, so the first definition stays as it was.
            n = 0;
        }
        // A bad or repeated number is still parsed, into a scratch room, to find more errors.
        scratch_ = CastleRoom{};
        room_ = n ? &castle_.room(n) : &scratch_;
        *room_ = CastleRoom{};
        // Set on the room line already, so a second "room" line with this number counts as a
        // repeat even if this room turns out incomplete.
        room_->defined = true;
        room_->header = here();
        // Until the parts are read, every part has its size and points at the room's line.
        for (auto& row : room_->rows)
            row.assign(COLS, 'c');
        room_->exits_line = room_->header;
        room_->row_lines.fill(room_->header);
        room_->text_lines.fill(room_->header);
        number_ = n;
        rows_seen_ = 0;
        text_seen_ = 0;
        state_ = State::EXITS;
    }

    void read_exits(const std::string& line)
    {
        std::string body = line;
        // A '#' is cut off here because exits are numbers; tile rows and text lines keep theirs,
        // where it is a tile or plain text.
        const std::size_t hash = body.find('#');
        if (hash != std::string::npos)
            body = body.substr(0, hash);
        std::istringstream words(body);
        std::string keyword;
        words >> keyword;
        if (keyword != "exits") {
            error("expected \"exits\" with six room numbers, found \"" + line + "\"");
            // The line may be the first tile row, so it goes round again as one. Each hand-over
            // moves the state forward, so an "end" here passes through ROWS and TEXT, gives an
            // error in each, and closes the room.
            state_ = State::ROWS;
            take(line);
            return;
        }
        std::vector<std::string> numbers;
        std::string w;
        while (words >> w)
            numbers.push_back(w);
        room_->exits_line = here();
        if (numbers.size() != SLOTS)
            error("\"exits\" needs 6 room numbers (up down right left stair-m stair-n), found " +
                  std::to_string(numbers.size()));
        // Five numbers still fill the first five slots and a seventh is ignored, after the count
        // error above; a slot with no valid number keeps its CastleRoom default.
        for (std::size_t s = 0; s < numbers.size() && s < SLOTS; ++s) {
            int v = 0;
            if (!read_number(numbers[s], v) || v > ROOMS)
                error("exit \"" + numbers[s] + "\" is not a room number from 0 to 84");
            else
                room_->exits[s] = v;
        }
        state_ = State::ROWS;
    }

    void read_row(const std::string& line)
    {
        std::string inside;
        if (!between_bars(line, inside)) {
            error("expected tile row " + std::to_string(rows_seen_) + " between bars, found \"" + line +
                  "\" (a room has 19 tile rows)");
            state_ = State::TEXT;
            take(line);
            return;
        }
        if (inside.size() != COLS)
            error("tile row " + std::to_string(rows_seen_) + " has " + std::to_string(inside.size()) +
                  " characters between the bars, not 25");
        // A 23-character row gets two 'c' and a longer one loses its tail, so the stored row has
        // COLS tiles; the filler passes the tile test below and adds no second error.
        inside.resize(COLS, 'c');
        for (std::size_t c = 0; c < inside.size(); ++c) {
            const char t = inside[c];
            if (!(t == ' ' || t == '#' || t == '*' || (t >= 'a' && t <= 'z'))) {
                std::string what = (t >= 'A' && t <= 'Z') ? " (item letters are the game's to write)" : "";
                error("tile '" + std::string(1, t) + "' at row " + std::to_string(rows_seen_) + " column " +
                      std::to_string(c) + " is not a castle tile" + what);
            }
        }
        room_->rows[rows_seen_] = inside;
        room_->row_lines[rows_seen_] = here();
        // Leaving ROWS at the nineteenth row keeps rows_seen_ a valid index for the two stores
        // above.
        if (++rows_seen_ == ROWS)
            state_ = State::TEXT;
    }

    void read_text(const std::string& line)
    {
        std::string inside;
        if (!starts_with(line, "text") || !between_bars(trim(line.substr(4)), inside)) {
            // Before the first text line, a barred line is taken for a surplus tile row; the state
            // stays TEXT, so the real text lines can still follow.
            if (text_seen_ == 0 && between_bars(line, inside)) {
                error("a room has 19 tile rows, this is one too many");
                return;
            }
            error("expected text line " + std::to_string(text_seen_) + " as \"text |...|\", found \"" + line +
                  "\" (a room has 5 text lines)");
            state_ = State::END;
            if (line == "end")
                finish_room(line);
            else if (starts_with(line, "room")) {
                // A new room line means the old room lost its end; leaving the old room first
                // matters because start_room() may reject the line and return without setting a
                // state.
                state_ = State::OUTSIDE;
                start_room(line);
            }
            return;
        }
        if (inside.size() > TEXT_CHARS)
            error("text line " + std::to_string(text_seen_) + " has " + std::to_string(inside.size()) +
                  " characters, at most 25 fit under the map");
        // Where char is signed, bytes above 127 are negative and fail the lower bound; where it is
        // unsigned they fail the upper one. The loop stops after one error per line.
        for (char c : inside)
            if (c < 32 || c > 126) {
                error("text line " + std::to_string(text_seen_) + " holds a character that is not plain ASCII");
                break;
            }
        inside.resize(std::min<std::size_t>(inside.size(), TEXT_CHARS));
        room_->text[text_seen_] = inside;
        room_->text_lines[text_seen_] = here();
        if (++text_seen_ == TEXT_LINES)
            state_ = State::END;
    }

    void finish_room(const std::string& line)
    {
        if (line != "end") {
            error("expected \"end\" after the 5 text lines, found \"" + line + "\"");
            if (starts_with(line, "room"))
                start_room(line);
            return;
        }
        state_ = State::OUTSIDE;
    }

    std::string file_;
    Castle& castle_;
    Diagnostics& d_;
    int line_no_ = 0;
    State state_ = State::OUTSIDE;
    CastleRoom scratch_;
    // Points into castle_ or at scratch_; start_room() sets it before the state can leave OUTSIDE,
    // so the part readers can rely on it.
    CastleRoom* room_ = nullptr;
    int number_ = 0;
    int rows_seen_ = 0;
    int text_seen_ = 0;
};

}  // namespace

void parse_castle_source(const std::string& file, const std::string& text, Castle& castle, Diagnostics& diagnostics)
{
    // The first text parsed into a castle sets this; later calls find it filled and leave it.
    if (castle.first_source.file.empty())
        castle.first_source = SourceLine{file, 1};
    Parser(file, castle, diagnostics).run(text);
}

bool read_source_file(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    // An empty file sets the fail bit on `all` but leaves its string empty, so the result is still
    // true with empty text.
    all << in.rdbuf();
    text = all.str();
    return true;
}

}  // namespace castlec
