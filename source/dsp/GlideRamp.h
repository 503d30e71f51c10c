#pragma once

#include <algorithm>
#include <cmath>

namespace vexolot::dsp
{
/** Linear pitch ramp in note numbers ("slide"): every interval takes the same time. */
class GlideRamp
{
public:
    static constexpr float minTimeSeconds = 0.005f;
    static constexpr float maxTimeSeconds = 0.5f;
    static constexpr float restingNote = 60.0f;

    /** Sets the sample rate (host rate). */
    void prepare (double sampleRate) noexcept { rate = sampleRate > 0.0 ? sampleRate : 44100.0; }

    /** Puts the pitch at note 60 with no ramp running. */
    void reset() noexcept
    {
        current = start = target = restingNote;
        step = 0.0f;
        counter = total = 0;
    }

    /** Sets the time the next ramp takes; a running ramp keeps its step. */
    void setTime (float seconds) noexcept { time = std::min (std::max (seconds, minTimeSeconds), maxTimeSeconds); }

    /** Aims at a note, jumping there at once or ramping from the current pitch over the glide time. */
    void setTarget (float note, bool immediate) noexcept
    {
        target = note;
        counter = 0;

        if (immediate)
        {
            current = start = note;
            total = 0;
            step = 0.0f;
            return;
        }

        start = current;
        total = std::max (1, (int) std::lround ((double) time * rate));
        step = (target - start) / (float) total;
    }

    /** Advances one sample and returns the pitch as a note number. */
    float advance() noexcept
    {
        if (counter < total)
        {
            ++counter;
            current = counter == total ? target : (float) counter * step + start;
        }

        return current;
    }

    /** The current pitch as a note number. */
    float getCurrent() const noexcept { return current; }
    /** The note the ramp aims at. */
    float getTarget() const noexcept { return target; }
    /** The length of the running ramp in samples (0 after a jump). */
    int getTotalSamples() const noexcept { return total; }
    /** The glide time in seconds. */
    float getTime() const noexcept { return time; }

private:
    double rate = 44100.0;
    float time = 0.06f;
    float current = restingNote;
    float start = restingNote;
    float target = restingNote;
    float step = 0.0f;
    int counter = 0;
    int total = 0;
};
} // namespace vexolot::dsp
