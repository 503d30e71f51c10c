#pragma once

#include <algorithm>
#include <cmath>

namespace vexolot::dsp
{
/** Filter envelope with a linear 3 ms attack and an exponential decay, and the accent level:
    a smoothed memory of recent accents that deepens the sweep and shortens the decay. */
class AcidEnvelope
{
public:
    enum State
    {
        idle = 0,
        attack,
        decay
    };

    static constexpr float minDecaySeconds = 0.03f;
    static constexpr float maxDecaySeconds = 3.0f;
    static constexpr float accentedDecaySeconds = 0.2f; // a full accent pulls longer decays down to this
    static constexpr double attackSeconds = 0.003;
    static constexpr double accentRiseSeconds = 0.005;
    static constexpr double accentFallSeconds = 0.12;
    static constexpr float endLevel = 0.001f;
    static constexpr double lnEndLevel = -6.907755; // ln (0.001)
    static constexpr float silentAccentFloor = 1.0e-6f;

    /** Sets the sample rate (host rate) and the attack and accent coefficients. */
    void prepare (double sampleRate) noexcept
    {
        rate = sampleRate > 0.0 ? sampleRate : 44100.0;
        attackLength = std::max (1, (int) std::lround (attackSeconds * rate));
        riseCoefficient = (float) (1.0 - std::exp (-1.0 / (accentRiseSeconds * rate)));
        fallCoefficient = (float) (1.0 - std::exp (-1.0 / (accentFallSeconds * rate)));
        updateDecayCoefficient();
    }

    /** Idle at 0 with no accent. */
    void reset() noexcept
    {
        state = idle;
        value = 0.0f;
        accentLevel = accentTarget = 0.0f;
        updateDecayCoefficient();
    }

    /** Sets the decay time in seconds (clamped to [0.03, 3]). */
    void setDecayTime (float seconds) noexcept
    {
        decayTime = std::min (std::max (seconds, minDecaySeconds), maxDecaySeconds);
        updateDecayCoefficient();
    }

    /** Sets the accent amount 0..1 that an accented note aims the accent level at. */
    void setAccentAmount (float amount) noexcept { accentAmount = std::min (std::max (amount, 0.0f), 1.0f); }

    /** Aims the accent level at the accent amount, or at 0 for an unaccented note. */
    void setAccented (bool accented) noexcept { accentTarget = accented ? accentAmount : 0.0f; }

    /** Starts a linear rise from the current value to 1. */
    void trigger() noexcept
    {
        state = attack;
        increment = (1.0f - value) / (float) attackLength;
    }

    /** Cuts an unfinished attack short; the decay runs on regardless of the key. */
    void noteReleased() noexcept
    {
        if (state == attack)
            state = decay;
    }

    /** Moves the accent level one sample toward its target and returns it. */
    float stepAccent() noexcept
    {
        if (accentTarget > accentLevel)
            accentLevel = accentLevel + (accentTarget - accentLevel) * riseCoefficient;
        else
            accentLevel = accentLevel + (accentTarget - accentLevel) * fallCoefficient;

        accentLevel = std::min (std::max (accentLevel, 0.0f), 1.0f);
        return accentLevel;
    }

    /** Advances the envelope one sample (after stepAccent) and returns its value. */
    float step() noexcept
    {
        switch (state)
        {
            case attack:
                value = value + increment;

                if (value >= 1.0f)
                {
                    value = 1.0f;
                    state = decay;
                }
                break;

            case decay:
                if (std::abs (accentLevel - decayAccent) >= 0.001f)
                    updateDecayCoefficient();

                value = value * decayCoefficient;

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

    /** Lets the accent level fall over numSamples samples in one go while the voice is silent,
        and forgets the accent target. */
    void decayAccentWhileSilent (int numSamples) noexcept
    {
        accentLevel = (float) ((double) accentLevel * std::pow (1.0 - (double) fallCoefficient, (double) numSamples));

        if (accentLevel < silentAccentFloor)
            accentLevel = 0.0f;

        accentTarget = 0.0f;
    }

    /** True when the envelope has finished. */
    bool isIdle() const noexcept { return state == idle; }
    /** The State. */
    int getState() const noexcept { return state; }
    /** The envelope value 0..1. */
    float getValue() const noexcept { return value; }
    /** The accent level 0..1. */
    float getAccentLevel() const noexcept { return accentLevel; }
    /** The level the accent is moving toward. */
    float getAccentTarget() const noexcept { return accentTarget; }
    /** The attack length in samples. */
    int getAttackLength() const noexcept { return attackLength; }
    /** The accent level's rise coefficient per sample. */
    float getRiseCoefficient() const noexcept { return riseCoefficient; }
    /** The accent level's fall coefficient per sample. */
    float getFallCoefficient() const noexcept { return fallCoefficient; }
    /** The decay multiplier per sample. */
    float getDecayCoefficient() const noexcept { return decayCoefficient; }

private:
    // An accent shortens a decay longer than 0.2 s toward 0.2 s.
    void updateDecayCoefficient() noexcept
    {
        const auto effective = decayTime + (std::min (accentedDecaySeconds, decayTime) - decayTime) * accentLevel;
        decayCoefficient = (float) std::exp (lnEndLevel / ((double) std::max (effective, 0.005f) * rate));
        decayAccent = accentLevel;
    }

    double rate = 44100.0;
    float decayTime = 0.25f;
    float accentAmount = 0.6f;
    int attackLength = 132;
    float increment = 0.0f;
    float riseCoefficient = 0.0f;
    float fallCoefficient = 0.0f;
    int state = idle;
    float value = 0.0f;
    float accentLevel = 0.0f;
    float accentTarget = 0.0f;
    float decayCoefficient = 0.0f;
    float decayAccent = -1.0f;
};
} // namespace vexolot::dsp
