// The device UUID: version-1 style text whose last 12 digits are the player's short id.
#pragma once
#include <cstdint>

namespace player_uuid {

// State of the generator behind the clock sequence.
extern uint64_t g_nSeed;

// Next value of the linear congruential generator, 15 bits.
int _rand();
// 100-nanosecond intervals since 15 October 1582, from the game's wall clock.
void get_system_time(unsigned long* t);
// 14 bytes for the node; taken from the operating system's random source so that no two players
// share the short id and nobody can derive another's from the time.
void get_random(char* buf);
// Writes 36 upper-case characters and a terminator to out (room for 37); returns 1.
int M_Create_UUID(char* out);

}  // namespace player_uuid
