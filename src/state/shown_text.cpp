// Control characters and stray bytes shown escaped.
#include "state/shown_text.h"

#include <cstdio>

namespace {

// The length of the well-formed UTF-8 sequence of a printable character at text[at], or 0.
size_t printable_sequence(const std::string& text, size_t at)
{
    // An index past the end reads as 0, which is neither printable nor a continuation byte, so a
    // sequence cut short by the end of the text yields 0.
    const auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const unsigned lead = byte(at);
    if (lead >= 0x20 && lead < 0x7f)
        return 1;
    size_t length = 0;
    unsigned code = 0, least = 0;
    // `least` is the smallest code that needs this many bytes; the check below uses it to refuse
    // overlong forms, such as e0 80 80, whose code 0 is under 0x800.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2, code = lead & 0x1f, least = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, code = lead & 0x0f, least = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        const unsigned next = byte(at + i);
        if ((next & 0xc0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: c3 a9 starts as 3 and becomes (3 << 6) | 0x29 =
        // 0xe9.
        code = (code << 6) | (next & 0x3f);
    }
    const bool well_formed = code >= least && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
    return well_formed && code >= 0xa0 ? length : 0;
}

}  // namespace

std::string shown_text(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        // Doubled so that a literal \x1b typed in the text cannot be mistaken for an escaped byte.
        if (text[at] == '\\') {
            out += "\\\\";
            ++at;
            continue;
        }
        const size_t length = printable_sequence(text, at);
        if (length > 0) {
            out.append(text, at, length);
            at += length;
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(text[at]));
        out += escaped;
        // Steps one byte only, so the byte after a bad lead is judged afresh.
        ++at;
    }
    return out;
}
