#pragma once

#include <cstdint>
#include <functional>
#include <random>

// The draw's source of uniform numbers 0 <= r < 1 in single precision. Production re-seeds
// from the time of day before every pick; tests script the numbers.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual void reseed() = 0;
    virtual float next() = 0;

    // floor(n * r) + 1: a position 1..n for n >= 1, and 1 for n = 0.
    std::int32_t position(std::int32_t n);
};

// A Mersenne twister re-seeded from a clock (milliseconds since midnight) at every reseed().
// Consecutive seeds within the same millisecond continue the sequence instead of repeating it.
class TimeSeededRandom final : public RandomSource
{
public:
    explicit TimeSeededRandom(std::function<std::int64_t()> clock);
    void reseed() override;
    float next() override;

private:
    std::function<std::int64_t()> m_clock;
    std::int64_t m_lastSeed = -1;
    std::mt19937 m_engine;
};
