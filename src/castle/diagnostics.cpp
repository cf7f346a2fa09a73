// Collecting and printing castlec's errors.
#include "castle/diagnostics.h"

namespace castlec {

// Looks up and prints the collected errors: print() follows the set's file, line and message
// order, while print_by_weight() writes what lines_by_weight() has put heaviest first.
bool Diagnostics::has(const std::string& part, int line) const
{
    for (const auto& e : errors_)
        if (std::get<2>(e).find(part) != std::string::npos && (line == 0 || std::get<1>(e) == line))
            return true;
    return false;
}

std::vector<std::string> Diagnostics::lines_by_weight() const
{
    std::vector<std::pair<int, std::string>> ordered;
    // at() finds a weight because error() stores one for each message; negating it makes weight 3
    // sort as -3, ahead of 0.
    for (const auto& e : errors_)
        ordered.push_back({-weights_.at(std::get<2>(e)),
                           std::get<0>(e) + ':' + std::to_string(std::get<1>(e)) + ": " + std::get<2>(e)});
    // Stability keeps file and line order within one weight.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> lines;
    for (const auto& o : ordered)
        lines.push_back(o.second);
    return lines;
}

void Diagnostics::print_by_weight(std::ostream& out) const
{
    for (const std::string& line : lines_by_weight())
        out << line << '\n';
}

void Diagnostics::print(std::ostream& out) const
{
    for (const auto& e : errors_)
        out << std::get<0>(e) << ':' << std::get<1>(e) << ": " << std::get<2>(e) << '\n';
}

}  // namespace castlec
