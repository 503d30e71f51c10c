#pragma once

#include <algorithm>
#include <cmath>

namespace vexolot::dsp
{
/** Half of the polyBLEP residual around a jump at phase 0; scale it by the jump height. */
inline float blepResidual (float t, float dt) noexcept
{
    if (t < dt)
    {
        const auto x = t / dt;
        return -0.5f * (1.0f - x) * (1.0f - x);
    }

    if (t > 1.0f - dt)
    {
        const auto x = (t - 1.0f) / dt + 1.0f;
        return 0.5f * x * x;
    }

    return 0.0f;
}

/** Band-limited saw, square, 30 % pulse and triangle (a leaky integral of the square). */
class BlepOscillator
{
public:
    enum Waveform
    {
        saw = 0,
        square,
        pulse,
        triangle
    };

    static constexpr float minFrequencyHz = 1.0f;
    static constexpr double maxFrequencyFraction = 0.49;           // of the sample rate
    static constexpr double leakCornerRadians = 31.41592653589793; // 2 pi * 5 Hz

    /** Sets the rate, the phase increment and the leak, and restarts the phase. */
    void prepare (double sampleRate) noexcept
    {
        rate = sampleRate > 0.0 ? sampleRate : 44100.0;
        maxFrequency = (float) (maxFrequencyFraction * rate);
        dt = (float) ((double) frequency / rate);
        leak = (float) std::exp (-leakCornerRadians / rate);
        resetPhase();
    }

    /** Restarts at phase 0 with the triangle at its bottom. */
    void resetPhase() noexcept
    {
        t = 0.0f;
        integrator = -1.0f;
    }

    /** Selects a Waveform by index. */
    void setWaveform (int newWaveform) noexcept { waveform = newWaveform; }

    /** Sets the frequency in Hz, clamped to [1 Hz, 0.49 * rate]. */
    void setFrequency (float hz) noexcept
    {
        const auto clamped = std::min (std::max (hz, minFrequencyHz), maxFrequency);

        if (clamped != frequency)
        {
            frequency = clamped;
            dt = (float) ((double) frequency / rate);
        }
    }

    /** Returns the value at the current phase, then advances the phase. */
    float process() noexcept
    {
        float y;

        switch (waveform)
        {
            case square:
                y = squareValue();
                break;
            case pulse:
            {
                const auto q = t < pulseWidth ? 1.0f : pulseLow;
                y = q + pulseStep * blepResidual (t, dt) - pulseStep * blepResidual (wrap (t - pulseWidth), dt);
                break;
            }
            case triangle:
                integrator = squareValue() * (4.0f * dt) + leak * integrator;
                y = std::min (std::max (integrator, -triangleLimit), triangleLimit);
                break;
            case saw:
            default:
                y = 2.0f * t - 1.0f - 2.0f * blepResidual (t, dt);
                break;
        }

        t += dt;

        if (t >= 1.0f)
            t -= 1.0f;

        return y;
    }

    /** The phase in [0, 1). */
    float getPhase() const noexcept { return t; }
    /** The phase increment per sample. */
    float getIncrement() const noexcept { return dt; }
    /** The frequency in Hz after clamping. */
    float getFrequency() const noexcept { return frequency; }
    /** The triangle's unclamped integrator. */
    float getIntegrator() const noexcept { return integrator; }
    /** The integrator's leak coefficient. */
    float getLeak() const noexcept { return leak; }

private:
    static constexpr float pulseWidth = 0.3f;
    static constexpr float pulseLow = -0.4285714f; // keeps the pulse's mean at zero
    static constexpr float pulseStep = 1.4285713f; // 10/7, the pulse's jump
    static constexpr float triangleLimit = 1.2f;

    static float wrap (float u) noexcept
    {
        if (u < 0.0f)
            return u + 1.0f;

        if (u >= 1.0f)
            return u - 1.0f;

        return u;
    }

    float squareValue() const noexcept
    {
        const auto q = t < 0.5f ? 1.0f : -1.0f;
        return q + 2.0f * blepResidual (t, dt) - 2.0f * blepResidual (wrap (t - 0.5f), dt);
    }

    double rate = 44100.0;
    int waveform = saw;
    float frequency = 440.0f;
    float maxFrequency = (float) (maxFrequencyFraction * 44100.0);
    float dt = (float) (440.0 / 44100.0);
    float t = 0.0f;
    float integrator = -1.0f;
    float leak = 0.0f;
};
} // namespace vexolot::dsp
