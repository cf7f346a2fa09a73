// castle.dat: the castle's record (state/castle_record.h) as bytes, written by the castle
// compiler and read, checked whole, as the game starts. The layout is below in castle_codec.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "state/castle_record.h"

// The name of item i (its kind: what it does goes by its number, 0..21).
const char* item_kind_name(int index);
// The look (sprite set) a monster of slot i must have when it is no chaser: 6 for the
// Vampire, 7 for the Fairies; -1 for the eight chasers, which may take any of 0..5.
int monster_fixed_look(int index);
constexpr int CHASER_LOOKS = 6;  // sprite sets 0..5

constexpr std::size_t CASTLE_RECORD_FILE_BYTES = 1968;

std::vector<unsigned char> castle_record_bytes(const CastleRecord& record);

// Fills `out` from the bytes when they hold a castle record the rules can play on: every
// text ended within its field, every place, item and monster inside the castle's grid.
// Empty on success; otherwise what is wrong, and `out` is left as it was.
std::string castle_record_from_bytes(const unsigned char* bytes, std::size_t size, CastleRecord& out);

// What castle_record_from_bytes asks of a record, as one message ("" when it holds).
std::string check_castle_record(const CastleRecord& record);

// The castle's identity: a hash (FNV-1a, 32 bits) of its rooms' bytes and its record's bytes.
uint32_t castle_identity(const std::vector<unsigned char>& room_bytes, const std::vector<unsigned char>& record_bytes);
uint32_t fnv1a(const unsigned char* bytes, std::size_t size, uint32_t hash = 2166136261u);
