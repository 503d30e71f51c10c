#pragma once

#include "RoundedTanh.h"

#include <algorithm>
#include <cmath>

namespace vexolot::dsp
{
/** Host-rate output stage: tilt EQ around 1 kHz, constant-power pan, volume, a 20 Hz DC blocker
    per channel and a tanh soft clip. */
class MasterSection
{
public:
    static constexpr double crossoverRadians = 6283.185307179586;  // 2 pi * 1 kHz
    static constexpr double dcBlockerRadians = 125.66370614359172; // 2 pi * 20 Hz
    static constexpr double tiltDecibels = 6.0;                    // per band at full tone

    /** Sets the sample rate (host rate) and the coefficients. */
    void prepare (double sampleRate) noexcept
    {
        rate = sampleRate > 0.0 ? sampleRate : 44100.0;
        crossoverCoefficient = (float) (1.0 - std::exp (-crossoverRadians / rate));
        dcCoefficient = (float) std::exp (-dcBlockerRadians / rate);
        updateToneGains();
    }

    /** Clears the crossover and both DC blockers. */
    void reset() noexcept { lowState = previousInL = previousOutL = previousInR = previousOutR = 0.0f; }

    /** Sets the tilt, -1 (dark) .. 1 (bright), clamped. */
    void setTone (float newTone) noexcept
    {
        const auto clamped = std::min (std::max (newTone, -1.0f), 1.0f);

        if (clamped != tone)
        {
            tone = clamped;
            updateToneGains();
        }
    }

    /** Sets the channel gains from the pan (-1..1, clamped) and the linear volume. */
    void setPanAndVolume (float pan, float volume) noexcept
    {
        const auto theta = (std::min (std::max (pan, -1.0f), 1.0f) + 1.0f) * quarterPi;
        gainL = std::cos (theta) * volume;
        gainR = std::sin (theta) * volume;
    }

    /** Processes one mono sample into the two output channels. */
    void process (float x, float& left, float& right) noexcept
    {
        lowState = lowState + (x - lowState) * crossoverCoefficient;
        const auto y = (x - lowState) * highGain + lowState * lowGain;

        const auto inL = y * gainL;
        const auto outL = inL - previousInL + dcCoefficient * previousOutL;
        previousInL = inL;
        previousOutL = outL;

        const auto inR = y * gainR;
        const auto outR = inR - previousInR + dcCoefficient * previousOutR;
        previousInR = inR;
        previousOutR = outR;

        // With a centred pan both channels carry the same value: clip it once.
        left = roundedTanh (outL);
        right = outR == outL ? left : roundedTanh (outR);
    }

    /** The crossover's one-pole coefficient. */
    float getCrossoverCoefficient() const noexcept { return crossoverCoefficient; }
    /** The DC blockers' pole R. */
    float getDcCoefficient() const noexcept { return dcCoefficient; }
    /** The gain below the crossover. */
    float getLowGain() const noexcept { return lowGain; }
    /** The gain above the crossover. */
    float getHighGain() const noexcept { return highGain; }
    /** The left channel gain (pan and volume). */
    float getLeftGain() const noexcept { return gainL; }
    /** The right channel gain (pan and volume). */
    float getRightGain() const noexcept { return gainR; }

private:
    static constexpr float quarterPi = 0.7853982f;

    void updateToneGains() noexcept
    {
        lowGain = (float) std::pow (10.0, -tiltDecibels * (double) tone / 20.0);
        highGain = (float) std::pow (10.0, tiltDecibels * (double) tone / 20.0);
    }

    double rate = 44100.0;
    float tone = 0.0f;
    float crossoverCoefficient = 0.0f;
    float dcCoefficient = 0.0f;
    float lowGain = 1.0f;
    float highGain = 1.0f;
    float gainL = 0.0f;
    float gainR = 0.0f;
    float lowState = 0.0f;
    float previousInL = 0.0f;
    float previousOutL = 0.0f;
    float previousInR = 0.0f;
    float previousOutR = 0.0f;
};
} // namespace vexolot::dsp
