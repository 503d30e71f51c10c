#pragma once

#include "OnePoleLowpass.h"
#include "RoundedTanh.h"

#include <algorithm>
#include <cmath>

namespace vexolot::dsp
{
/** Static waveshaper (OD, HARD or FUZZ) followed by a tone low-pass and a dry/wet mix. */
class Distortion
{
public:
    enum Type
    {
        off = 0,
        overdrive,
        hard,
        fuzz
    };

    static constexpr float maxToneHz = 20000.0f; // at amount 0; two octaves lower at amount 1

    /** Sets the sample rate (the oversampled rate in the voice) and clears the tone filter. */
    void prepare (double sampleRate) noexcept { tone.prepare (sampleRate, toneCutoff); }

    /** Clears the tone filter. */
    void reset() noexcept { tone.reset(); }

    /** Sets the Type by index, the amount 0..1 (clamped) and the wet share 0..1. */
    void setParameters (int newType, float newAmount, float newMix) noexcept
    {
        type = newType;
        mix = newMix;
        amount = std::min (std::max (newAmount, 0.0f), 1.0f);
        const auto cutoff = maxToneHz * std::pow (0.25f, amount);

        if (cutoff != toneCutoff)
        {
            toneCutoff = cutoff;
            tone.setCutoff (toneCutoff);
        }
    }

    /** Returns the curve's value for x, before the tone filter and the mix; x itself when off. */
    float shape (float x) const noexcept
    {
        const auto e = amount;
        const auto b = 0.25f * std::abs (x) + 0.2f;

        switch (type)
        {
            case overdrive:
            {
                const auto d = 9.0f * e + 1.0f;
                return clampUnit (roundedTanh (d * x) * roundedTanh (b) / roundedTanh (b * d));
            }
            case hard:
            {
                const auto d = 15.0f * e + 1.0f;
                const auto h = (0.25f * std::abs (x)) * 1.5f + 0.25f;
                return clampUnit ((std::atan (1.5f * d * x) * twoOverPi) * std::atan (h) / std::atan (h * d));
            }
            case fuzz:
            {
                const auto d = 8.0f * e + 1.0f;
                auto z = x;

                // Floors the input at the parabola's vertex so that the curve stays monotonic.
                if (e > 0.0f)
                    z = std::max (x, -1.0f / (0.4f * e));

                return clampUnit (roundedTanh ((z + 0.2f * e * z * z) * d) * roundedTanh (b) / roundedTanh (b * d));
            }
            default:
                return x;
        }
    }

    /** Shapes, filters and mixes one sample. */
    float process (float x) noexcept
    {
        if (type != overdrive && type != hard && type != fuzz)
            return x;

        const auto w = tone.process (shape (x));
        return (1.0f - mix) * x + mix * w;
    }

    /** The tone filter's cutoff in Hz after clamping. */
    float getToneCutoff() const noexcept { return tone.getCutoff(); }
    /** The tone filter's state. */
    float getToneState() const noexcept { return tone.getState(); }

private:
    static constexpr float twoOverPi = 0.63661975f;

    static float clampUnit (float y) noexcept { return std::min (std::max (y, -1.0f), 1.0f); }

    OnePoleLowpass tone;
    int type = off;
    float amount = 0.0f;
    float mix = 1.0f;
    float toneCutoff = maxToneHz;
};
} // namespace vexolot::dsp
