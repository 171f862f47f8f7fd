/*
 * Maps the engine's output to fractions and to 1-based positions, and reseeds only when the clock
 * reading has changed.
 */
#include "core/draw/random.h"

#include <cmath>
#include <utility>

std::int32_t RandomSource::position(std::int32_t n)
{
    const float r = next();
    // For n = 5 and r = 0.99, floor(4.95) + 1 gives 5; since r stays below 1 the result never
    // exceeds n.
    return static_cast<std::int32_t>(std::floor(static_cast<double>(n) * r)) + 1;
}

TimeSeededRandom::TimeSeededRandom(std::function<std::int64_t()> clock) : m_clock(std::move(clock)) {}

void TimeSeededRandom::reseed()
{
    const std::int64_t seed = m_clock();
    if (seed == m_lastSeed)
        return;
    m_lastSeed = seed;
    m_engine.seed(static_cast<std::uint32_t>(seed) ^ 0x9E3779B9u);
}

float TimeSeededRandom::next()
{
    // 24 random bits: single precision, strictly below 1.
    return static_cast<float>(m_engine() >> 8) / 16777216.0f;
}
