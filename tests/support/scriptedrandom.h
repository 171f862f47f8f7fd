#pragma once

#include "core/draw/random.h"

#include <deque>
#include <stdexcept>

// Hands out the numbers a test scripted, in order; repeats the last one when the script runs out
// (so a roll that takes a few more steps than planned stays predictable). Counts reseeds.
class ScriptedRandom final : public RandomSource
{
public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<float> values) : m_values(values) {}
    void push(float r) { m_values.push_back(r); }
    void reseed() override { ++reseeds; }
    float next() override
    {
        ++draws;
        if (m_values.empty())
            return m_last;
        m_last = m_values.front();
        m_values.pop_front();
        return m_last;
    }
    int reseeds = 0;
    int draws = 0;

private:
    std::deque<float> m_values;
    float m_last = 0;
};

// The scripted number that makes a draw among n land on position p (from 1).
inline float at(int p, int n)
{
    return (static_cast<float>(p) - 0.5f) / static_cast<float>(n);
}
