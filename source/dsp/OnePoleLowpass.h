#pragma once

#include <algorithm>
#include <cmath>

namespace vexolot::dsp
{
/** Trapezoidal (zero-delay) one-pole low-pass. */
class OnePoleLowpass
{
public:
    static constexpr float minCutoffHz = 10.0f;
    static constexpr float maxCutoffFraction = 0.49f; // of the sample rate

    /** Sets the rate and the cutoff, and clears the state. */
    void prepare (double sampleRate, float cutoffHz) noexcept
    {
        rate = sampleRate > 0.0 ? sampleRate : 44100.0;
        setCutoff (cutoffHz);
        s = 0.0f;
    }

    /** Recomputes the coefficient for a new cutoff; the state carries on. */
    void setCutoff (float cutoffHz) noexcept
    {
        const auto upper = maxCutoffFraction * (float) rate;
        cutoff = std::min (std::max (cutoffHz, minCutoffHz), upper);
        const auto g = std::tan (pi * cutoff / (float) rate);
        G = g / (1.0f + g);
    }

    /** Clears the state. */
    void reset() noexcept { s = 0.0f; }

    /** Filters one sample. */
    float process (float x) noexcept
    {
        const auto v = (x - s) * G;
        const auto y = v + s;
        s = y + v;
        return y;
    }

    /** The cutoff in use, after clamping. */
    float getCutoff() const noexcept { return cutoff; }
    /** The coefficient G = g / (1 + g). */
    float getCoefficient() const noexcept { return G; }
    /** The integrator state. */
    float getState() const noexcept { return s; }

private:
    static constexpr float pi = 3.14159265358979f;

    double rate = 44100.0;
    float cutoff = 1000.0f;
    float G = 0.0f;
    float s = 0.0f;
};
} // namespace vexolot::dsp
