#pragma once
// The preallocated object pools: enemy bullets, player shots and effects, each filled at start-up
// to its size plus one entry and handed out slot by slot in turn.
#include <cstddef>
#include <cstdint>
#include <vector>

void fillEnemyBulletPool();
void fillPlayerBulletPool();
void fillEffectPool();

// Fills a pool to `size` + 1 entries.
template <class T>
void fillPool(std::vector<T*>& pool, int32_t size) {
    const size_t wanted = static_cast<size_t>(size) + 1;
    while (pool.size() < wanted) pool.push_back(new T());
}

// The pool's next slot in turn: the cursor steps on and goes back to 1 at `size` (slot 0 is never
// handed out); nullptr when the pool holds no such slot.
template <class T>
T* nextPoolSlot(std::vector<T*>& pool, int32_t& cursor, int32_t size) {
    cursor += 1;
    if (cursor >= size) cursor = 1;
    if (cursor < 0 || static_cast<size_t>(cursor) >= pool.size()) return nullptr;
    return pool[static_cast<size_t>(cursor)];
}
