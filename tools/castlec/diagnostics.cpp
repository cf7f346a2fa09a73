// Collecting and printing castlec's errors.
#include "diagnostics.h"

namespace castlec {

// Searches and lists the collected errors; the set holding them has already dropped repeats and
// sorted by file, line and message, so plain loops are enough.
bool Diagnostics::has(const std::string& part, int line) const
{
    for (const auto& e : errors_)
        if (std::get<2>(e).find(part) != std::string::npos && (line == 0 || std::get<1>(e) == line))
            return true;
    return false;
}

void Diagnostics::print(std::ostream& out) const
{
    for (const auto& e : errors_)
        out << std::get<0>(e) << ':' << std::get<1>(e) << ": " << std::get<2>(e) << '\n';
}

}  // namespace castlec
