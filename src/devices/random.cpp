// random_below: the C library's rand() modulo n.
#include "devices/random.h"

#include <cstdlib>

namespace {
int (*draw)() = std::rand;
}

void set_random_source(int (*source)()) { draw = source ? source : std::rand; }

int random_below(int n) { return draw() % n; }
