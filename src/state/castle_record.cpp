// The loaded castle's record.
#include "state/castle_record.h"

CastleRecord castle;
