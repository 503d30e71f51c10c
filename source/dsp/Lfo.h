#pragma once

#include <algorithm>
#include <cmath>

namespace vexolot::dsp
{
/** Free-running bipolar LFO whose depth fades in after each note-on. */
class Lfo
{
public:
    enum Waveform
    {
        sine = 0,
        triangle,
        saw,
        square
    };

    static constexpr float minRateHz = 0.05f;
    static constexpr float maxRateHz = 20.0f;
    static constexpr float maxDelaySeconds = 2.0f;

    /** Sets the sample rate (host rate) and restarts the phase with no fade pending. */
    void prepare (double sampleRate) noexcept
    {
        rate = sampleRate > 0.0 ? sampleRate : 44100.0;
        increment = (float) ((double) rateHz / rate);
        reset();
    }

    /** Restarts the phase with no fade pending. */
    void reset() noexcept
    {
        phase = 0.0f;
        fadeCounter = fadeLength;
    }

    /** Sets the Waveform by index, the rate in Hz and the fade-in time in seconds (each clamped);
        the phase carries on. */
    void setParameters (int newWaveform, float hz, float delaySeconds) noexcept
    {
        waveform = newWaveform;
        const auto clampedRate = std::min (std::max (hz, minRateHz), maxRateHz);

        if (clampedRate != rateHz)
        {
            rateHz = clampedRate;
            increment = (float) ((double) rateHz / rate);
        }

        delay = std::min (std::max (delaySeconds, 0.0f), maxDelaySeconds);
    }

    /** Restarts the fade-in. */
    void noteOn() noexcept
    {
        fadeLength = (int) std::round ((double) delay * rate);
        fadeCounter = 0;
    }

    /** Returns the value for this sample in [-1, 1] and advances the phase. */
    float step() noexcept
    {
        float b;

        switch (waveform)
        {
            case triangle:
                b = phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
                break;
            case saw:
                b = 2.0f * phase - 1.0f;
                break;
            case square:
                b = phase < 0.5f ? 1.0f : -1.0f;
                break;
            case sine:
            default:
                b = std::sin (twoPi * phase);
                break;
        }

        auto fade = 1.0f;

        if (fadeLength > 0 && fadeCounter < fadeLength)
        {
            fade = (float) fadeCounter / (float) fadeLength;
            ++fadeCounter;
        }

        phase += increment;

        if (phase >= 1.0f)
            phase -= 1.0f;

        return std::min (std::max (fade * b, -1.0f), 1.0f);
    }

    /** The phase in [0, 1). */
    float getPhase() const noexcept { return phase; }
    /** The phase increment per sample. */
    float getIncrement() const noexcept { return increment; }
    /** The fade length in samples. */
    int getFadeLength() const noexcept { return fadeLength; }

private:
    static constexpr float twoPi = 6.2831855f;

    double rate = 44100.0;
    int waveform = sine;
    float rateHz = 4.0f;
    float increment = (float) (4.0 / 44100.0);
    float delay = 0.0f;
    int fadeLength = 0;
    int fadeCounter = 0;
    float phase = 0.0f;
};
} // namespace vexolot::dsp
