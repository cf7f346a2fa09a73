// Error messages of castlec, each tied to a source line, printed as "file:line: message".
#pragma once

#include <ostream>
#include <set>
#include <string>
#include <tuple>

#include "castle_model.h"

namespace castlec {

class Diagnostics {
public:
    void error(const SourceLine& where, const std::string& message)
    {
        errors_.insert(std::make_tuple(where.file, where.line, message));
    }
    bool empty() const { return errors_.empty(); }
    std::size_t count() const { return errors_.size(); }

    // True when some error's text contains `part` and was reported at `line` (any line if 0).
    bool has(const std::string& part, int line = 0) const;

    // Every error once, sorted by file and line.
    void print(std::ostream& out) const;

private:
    std::set<std::tuple<std::string, int, std::string>> errors_;
};

}  // namespace castlec
