// Error messages of castlec, each tied to a source line, printed as "file:line: message".
#pragma once

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "castle/castle_model.h"

namespace castlec {

class Diagnostics {
public:
    // `weight`: how much the fault blocks (the way out never reached, a room, an item); the
    // heaviest are printed first by print_by_weight.
    void error(const SourceLine& where, const std::string& message, int weight = 0)
    {
        errors_.insert(std::make_tuple(where.file, where.line, message));
        weights_[message] = std::max(weights_[message], weight);
    }
    bool empty() const { return errors_.empty(); }
    std::size_t count() const { return errors_.size(); }

    // True when some error's text contains `part` and was reported at `line` (any line if 0).
    bool has(const std::string& part, int line = 0) const;

    // Every error once, sorted by file and line.
    void print(std::ostream& out) const;
    // Every error once, the one that blocks the most first, then by file and line.
    void print_by_weight(std::ostream& out) const;
    // The same as lines "file:line: message".
    std::vector<std::string> lines_by_weight() const;

private:
    std::set<std::tuple<std::string, int, std::string>> errors_;
    std::map<std::string, int> weights_;
};

}  // namespace castlec
