#pragma once
// The C library's rand as the game knows it: 15 bits, never seeded.
namespace GameRand {
constexpr int kRandMax = 32767;
int Next();
void Reset(unsigned state = 1);
}  // namespace GameRand

inline int gameRand() { return GameRand::Next(); }
