// Fuzz target of castle.dat's reader: any file either reads into a record the rules can play
// on, which writes back as the very same bytes, or is refused with the record left as it was.
#include <cstring>
#include <vector>

#include "fuzz_fixture.h"
#include "state/castle_codec.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CastleRecord before, record;
    std::memset(&before, 0, sizeof before);
    record = before;
    if (!castle_record_from_bytes(data, size, record).empty()) {
        require(std::memcmp(&record, &before, sizeof record) == 0, "a refused castle.dat changed the record");
        return 0;
    }
    require(check_castle_record(record).empty(), "a record read has a fault");
    const std::vector<unsigned char> again = castle_record_bytes(record);
    require(again.size() == size && std::memcmp(again.data(), data, size) == 0,
            "a record read does not write back as its bytes");
    return 0;
}
