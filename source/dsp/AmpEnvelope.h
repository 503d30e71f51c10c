#pragma once

#include <algorithm>
#include <cmath>

namespace vexolot::dsp
{
/** Exponential ADSR for the amplifier. */
class AmpEnvelope
{
public:
    enum State
    {
        idle = 0,
        attack,
        decay,
        sustain,
        release
    };

    static constexpr float minAttackSeconds = 0.001f;
    static constexpr float maxAttackSeconds = 0.5f;
    static constexpr float minDecaySeconds = 0.005f;
    static constexpr float maxDecaySeconds = 2.0f;
    static constexpr float minReleaseSeconds = 0.005f;
    static constexpr float maxReleaseSeconds = 2.0f;
    static constexpr float endLevel = 1.0e-4f;

    /** Sets the sample rate (host rate) and recomputes the coefficients. */
    void prepare (double sampleRate) noexcept
    {
        rate = sampleRate > 0.0 ? sampleRate : 44100.0;
        updateCoefficients();
    }

    /** Idle at 0. */
    void reset() noexcept
    {
        state = idle;
        value = 0.0f;
    }

    /** Sets the times in seconds and the sustain level 0..1 (each clamped to its range). */
    void setParameters (float attackSeconds, float decaySeconds, float sustainLevel, float releaseSeconds) noexcept
    {
        const auto a = std::min (std::max (attackSeconds, minAttackSeconds), maxAttackSeconds);
        const auto d = std::min (std::max (decaySeconds, minDecaySeconds), maxDecaySeconds);
        const auto r = std::min (std::max (releaseSeconds, minReleaseSeconds), maxReleaseSeconds);
        sustainLevel = std::min (std::max (sustainLevel, 0.0f), 1.0f);
        sustainThreshold = std::max (1.0f - sustainLevel, 0.1f) * 0.001f;
        sustainValue = sustainLevel;

        if (a != attackTime || d != decayTime || r != releaseTime)
        {
            attackTime = a;
            decayTime = d;
            releaseTime = r;
            updateCoefficients();
        }
    }

    /** Restarts the attack from 0. */
    void trigger() noexcept
    {
        state = attack;
        value = 0.0f;
    }

    /** Moves any stage but idle to release. */
    void noteReleased() noexcept
    {
        if (state != idle)
            state = release;
    }

    /** Advances one sample and returns the value. */
    float step() noexcept
    {
        switch (state)
        {
            case attack:
                value = attackTarget - (attackTarget - value) * attackCoefficient;

                if (value >= 1.0f)
                {
                    value = 1.0f;
                    state = decay;
                }
                break;

            case decay:
                value = (value - sustainValue) * decayCoefficient + sustainValue;

                if (std::abs (value - sustainValue) < sustainThreshold)
                {
                    value = sustainValue;
                    state = sustain;
                }
                break;

            case sustain:
                value = sustainValue;
                break;

            case release:
                value = value * releaseCoefficient;

                if (value < endLevel)
                {
                    state = idle;
                    value = 0.0f;
                }
                break;

            case idle:
            default:
                value = 0.0f;
                break;
        }

        return value;
    }

    /** True when the envelope has finished. */
    bool isIdle() const noexcept { return state == idle; }
    /** True while releasing. */
    bool isReleasing() const noexcept { return state == release; }
    /** The State. */
    int getState() const noexcept { return state; }
    /** The value 0..1. */
    float getValue() const noexcept { return value; }
    /** The attack multiplier per sample. */
    float getAttackCoefficient() const noexcept { return attackCoefficient; }
    /** The release multiplier per sample. */
    float getReleaseCoefficient() const noexcept { return releaseCoefficient; }

private:
    // The attack aims at 1.01 so that it crosses 1 after the attack time: ln (1/101) matches it.
    static constexpr float attackTarget = 1.01f;
    static constexpr double lnAttackRatio = -4.61512051684126; // ln (1/101)
    static constexpr double lnEndLevel = -6.907755;            // ln (0.001)

    void updateCoefficients() noexcept
    {
        attackCoefficient = (float) std::exp (lnAttackRatio / std::max ((double) attackTime * rate, 1.0));
        decayCoefficient = (float) std::exp (lnEndLevel / std::max ((double) decayTime * rate, 1.0));
        releaseCoefficient = (float) std::exp (lnEndLevel / std::max ((double) releaseTime * rate, 1.0));
    }

    double rate = 44100.0;
    float attackTime = 0.002f;
    float decayTime = 0.4f;
    float sustainValue = 0.0f;
    float sustainThreshold = 0.001f;
    float releaseTime = 0.1f;
    float attackCoefficient = 0.0f;
    float decayCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;
    int state = idle;
    float value = 0.0f;
};
} // namespace vexolot::dsp
