// px_source.cpp: the .px reader: palette blocks, images, mirrored images and sheets.
//
// Outside pixel rows, lines starting with '#' are comments and blank lines are skipped.
// Inside a palette block a line "# r g b" is an entry for the '#' character, not a comment.
#include "px_source.h"

#include <cctype>
#include <map>
#include <sstream>

namespace {

// Reads .px text line by line and appends finished pictures to the caller's list. A Reader
// dispatches on the first word of a statement, and the palette and image statements then consume
// the lines that follow them. Mirrors and sheets are built from images already read, so a picture
// must be defined before it is used. Any mistake throws a ParseError carrying the current line
// number, which parse_px catches and turns into the returned message.
struct ParseError {
    int line;
    std::string message;
};

std::string trim_right(const std::string& s)
{
    std::size_t end = s.size();
    while (end > 0 && std::isspace(static_cast<unsigned char>(s[end - 1])))
        --end;
    return s.substr(0, end);
}

std::vector<std::string> split(const std::string& s)
{
    std::istringstream words(s);
    std::vector<std::string> out;
    std::string w;
    while (words >> w)
        out.push_back(w);
    return out;
}

// Accepts plain digits only, so a sign or a space is refused. The limit of six characters keeps
// std::stoi from overflowing and throwing. On failure value is left as it was.
bool to_int(const std::string& s, int& value)
{
    if (s.empty() || s.size() > 6)
        return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    value = std::stoi(s);
    return true;
}

bool valid_name(const std::string& s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
            return false;
    return true;
}

// Checks the shape only: one character and three numbers. The 0 to 255 range is tested later, so
// "R 300 0 0" gets the message about colour values rather than the one about the form of an entry.
bool is_palette_entry(const std::vector<std::string>& w)
{
    int v = 0;
    return w.size() == 4 && w[0].size() == 1 && to_int(w[1], v) && to_int(w[2], v) && to_int(w[3], v);
}

// Holds the state for one file: the palette in force, the images defined so far and the line
// count. The names and the output list belong to the caller and outlive it.
class Reader {
public:
    Reader(std::istream& in, std::set<std::string>& taken, std::vector<Image>& out) : in_(in), taken_(taken), out_(out)
    {
    }

    void run()
    {
        std::string raw;
        while (next(raw)) {
            const std::string text = trim_right(raw);
            if (text.empty() || text[0] == '#')
                continue;
            // The trimmed text is not empty, so there is at least one word and w[0] exists.
            const std::vector<std::string> w = split(text);
            if (w[0] == "palette") {
                expect(w.size() == 1, "'palette' takes no arguments");
                read_palette();
            } else if (w[0] == "image") {
                if (w.size() == 4 && w[2] == "mirror")
                    mirror(w[1], w[3]);
                else
                    image(w);
            } else if (w[0] == "sheet") {
                sheet(w);
            } else {
                fail("unknown statement '" + w[0] + "'");
            }
        }
    }

private:
    // Lines are fetched here and nowhere else, which keeps line_ in step with the text for error
    // messages.
    bool next(std::string& raw)
    {
        if (!std::getline(in_, raw))
            return false;
        ++line_;
        return true;
    }

    [[noreturn]] void fail(const std::string& message) const { throw ParseError{line_, message}; }

    void expect(bool ok, const std::string& message) const
    {
        if (!ok)
            fail(message);
    }

    // Replaces the whole palette instead of adding to it. Images read earlier keep their look,
    // because their pixels hold colours and not palette characters.
    void read_palette()
    {
        palette_.clear();
        have_palette_ = true;
        std::string raw;
        while (next(raw)) {
            const std::string text = trim_right(raw);
            if (text.empty())
                continue;
            const std::vector<std::string> w = split(text);
            if (w.size() == 1 && w[0] == "end") {
                expect(!palette_.empty(), "empty palette");
                return;
            }
            // The entry test comes before the comment test: "# 10 20 30" defines '#', while "#
            // dark parts" is not an entry and is skipped as a comment.
            if (!is_palette_entry(w)) {
                if (text[0] == '#')
                    continue;
                fail("palette entry must be '<char> <r> <g> <b>'");
            }
            int r = 0, g = 0, b = 0;
            to_int(w[1], r);
            to_int(w[2], g);
            to_int(w[3], b);
            expect(r <= 255 && g <= 255 && b <= 255, "colour values must be 0 to 255");
            const char c = w[0][0];
            // Spaces are refused as well, since trim_right would strip them from the end of a
            // pixel row and make it too short.
            expect(std::isgraph(static_cast<unsigned char>(c)) != 0, "palette character must be printable");
            expect(palette_.count(c) == 0, std::string("palette character '") + c + "' given twice");
            palette_[c] = Rgb{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
        }
        fail("palette block not closed with 'end'");
    }

    // Checks and reserves a name across all files that share taken_. The narrow character set also
    // keeps path separators and dots out of names that callers turn into file names.
    void claim(const std::string& name)
    {
        expect(valid_name(name), "bad name '" + name + "' (letters, digits, '_' and '-' only)");
        expect(taken_.count(name) == 0, "duplicate name '" + name + "'");
        taken_.insert(name);
    }

    // Sees images of this file only, even though out_ may hold those of earlier files. The
    // reference points into out_ and is valid only until add() grows that vector.
    const Image& find_local(const std::string& name) const
    {
        auto it = local_.find(name);
        if (it == local_.end())
            fail("unknown image '" + name + "'");
        return out_[it->second];
    }

    void add(Image img)
    {
        // The index is taken before the push, when the current size equals the position the new
        // image will get. An index stays right when out_ reallocates, where a pointer would not.
        local_[img.name] = out_.size();
        out_.push_back(std::move(img));
    }

    // Reads exactly height lines straight from next(), so a row starting with '#' is pixels and a
    // blank line is an error. Trailing white space, including a carriage return, is trimmed before
    // the width is compared.
    void image(const std::vector<std::string>& w)
    {
        int width = 0, height = 0;
        expect(w.size() == 4 && to_int(w[2], width) && to_int(w[3], height),
               "expected 'image <NAME> <W> <H>' or 'image <NAME> mirror <OTHER>'");
        // Zero passes to_int, so the lower bound is tested here. The upper bound limits the memory
        // that a single statement can request.
        expect(width > 0 && height > 0 && width <= 4096 && height <= 4096, "image size must be 1 to 4096");
        expect(have_palette_, "image before any palette");
        claim(w[1]);
        Image img;
        img.name = w[1];
        img.width = width;
        img.height = height;
        img.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        std::string raw;
        for (int y = 0; y < height; ++y) {
            if (!next(raw))
                fail("image '" + img.name + "' ends early: " + std::to_string(y) + " of " + std::to_string(height) +
                     " rows");
            const std::string row = trim_right(raw);
            expect(static_cast<int>(row.size()) == width,
                   "row is " + std::to_string(row.size()) + " characters wide, expected " + std::to_string(width));
            for (int x = 0; x < width; ++x) {
                auto it = palette_.find(row[static_cast<std::size_t>(x)]);
                if (it == palette_.end())
                    fail(std::string("character '") + row[static_cast<std::size_t>(x)] + "' is not in the palette");
                img.at(x, y) = it->second;
            }
        }
        add(std::move(img));
    }

    // Reverses each row, so "R#." becomes ".#R". The target starts as a copy of the source to take
    // over its size, and pixels are read from the untouched source, since flipping within one
    // buffer this way would read values already overwritten.
    void mirror(const std::string& name, const std::string& other)
    {
        const Image source = find_local(other);
        claim(name);
        Image img = source;
        img.name = name;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                img.at(x, y) = source.at(source.width - 1 - x, y);
        add(std::move(img));
    }

    // Stacks the images from top to bottom. Pixels are row-major, so with equal widths appending
    // the pixel lists is enough: two 3 by 2 images give one of 3 by 4. The same image may be
    // listed more than once.
    void sheet(const std::vector<std::string>& w)
    {
        expect(w.size() >= 3, "expected 'sheet <NAME> <IMG1> <IMG2> ...'");
        std::vector<Image> parts;
        for (std::size_t i = 2; i < w.size(); ++i)
            parts.push_back(find_local(w[i]));
        claim(w[1]);
        Image img;
        img.name = w[1];
        img.width = parts[0].width;
        for (const Image& p : parts) {
            expect(p.width == img.width, "image '" + p.name + "' is " + std::to_string(p.width) +
                                             " wide, the sheet is " + std::to_string(img.width));
            img.height += p.height;
            img.pixels.insert(img.pixels.end(), p.pixels.begin(), p.pixels.end());
        }
        add(std::move(img));
    }

    std::istream& in_;
    std::set<std::string>& taken_;
    std::vector<Image>& out_;
    std::map<std::string, std::size_t> local_;  // this file's images, by name -> index in out_
    std::map<char, Rgb> palette_;
    bool have_palette_ = false;
    int line_ = 0;
};

}  // namespace

bool parse_px(std::istream& in, const std::string& file, std::set<std::string>& taken, std::vector<Image>& out,
              std::string& error)
{
    try {
        // A new Reader per call means that palettes, local names and line numbers do not carry
        // over from one file to the next.
        Reader(in, taken, out).run();
    } catch (const ParseError& e) {
        error = file + ":" + std::to_string(e.line) + ": " + e.message;
        return false;
    }
    return true;
}
