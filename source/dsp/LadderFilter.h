#pragma once

#include "RoundedTanh.h"

#include <algorithm>
#include <cmath>

namespace vexolot::dsp
{
/** Four-stage zero-delay-feedback ladder with saturating resonance feedback and four responses. */
class LadderFilter
{
public:
    enum Type
    {
        lowpass24 = 0,
        lowpass12,
        bandpass,
        highpass
    };

    static constexpr float maxFeedback = 4.5f; // k at full resonance, above the self-oscillation point of 4
    static constexpr float denormalFloor = 1.0e-15f;

    /** Sets the sample rate (the oversampled rate in the voice) and recomputes the coefficients. */
    void prepare (double sampleRate) noexcept
    {
        rate = sampleRate > 0.0 ? sampleRate : 44100.0;
        updateCoefficients();
    }

    /** Clears the four stage states. */
    void reset() noexcept { s1 = s2 = s3 = s4 = 0.0f; }

    /** Selects a Type by index. */
    void setType (int newType) noexcept
    {
        type = newType;
        inputGain = (type == lowpass24 || type == lowpass12) ? 1.0f + 0.5f * k : 1.0f;
    }

    /** Sets how early the feedback saturates, 0..1. */
    void setDrive (float newDrive) noexcept
    {
        drive = std::min (std::max (newDrive, 0.0f), 1.0f);
        driveScale = 3.0f * drive + 1.0f;
    }

    /** Sets the cutoff in Hz; the caller keeps it within [20 Hz, 0.45 * host rate]. */
    void setCutoff (float hz) noexcept
    {
        if (hz != cutoff)
        {
            cutoff = hz;
            updateCoefficients();
        }
    }

    /** Sets the resonance 0..1 (clamped); the feedback is 4.5 times it. */
    void setResonance (float newResonance) noexcept
    {
        reso = std::min (std::max (newResonance, 0.0f), 1.0f);
        k = maxFeedback * reso;
        setType (type);
        feedbackDenominator = G4 * k + 1.0f;
    }

    /** Filters one sample and returns the selected response. */
    float process (float input) noexcept
    {
        const auto x = input * inputGain;

        const auto S = ((Q * s1 * G + Q * s2) * G + Q * s3) * G + Q * s4;
        const auto y4e = (S + G4 * x) / feedbackDenominator;
        const auto fb = k * roundedTanh (driveScale * y4e) / driveScale;
        const auto u = x - fb;

        const auto y1 = G * u + Q * s1;
        s1 = flush (2.0f * y1 - s1);
        const auto y2 = G * y1 + Q * s2;
        s2 = flush (2.0f * y2 - s2);
        const auto y3 = G * y2 + Q * s3;
        s3 = flush (2.0f * y3 - s3);
        const auto y4 = G * y3 + Q * s4;
        s4 = flush (2.0f * y4 - s4);

        switch (type)
        {
            case lowpass12:
                return y2;
            case bandpass:
                return 4.0f * (y2 - 2.0f * y3 + y4);
            case highpass:
                return u - 4.0f * y1 + 6.0f * y2 - 4.0f * y3 + y4;
            case lowpass24:
            default:
                return y4;
        }
    }

    /** The cutoff in Hz. */
    float getCutoff() const noexcept { return cutoff; }
    /** The resonance 0..1 in use. */
    float getResonance() const noexcept { return reso; }
    /** The feedback amount k. */
    float getFeedback() const noexcept { return k; }
    /** The gain applied to the input before the ladder. */
    float getInputGain() const noexcept { return inputGain; }
    /** The stage state i (0..3). */
    float getState (int i) const noexcept { return i == 0 ? s1 : i == 1 ? s2
                                                             : i == 2   ? s3
                                                                        : s4; }

private:
    static constexpr double pi = 3.141592653589793;

    static float flush (float v) noexcept { return std::abs (v) < denormalFloor ? 0.0f : v; }

    void updateCoefficients() noexcept
    {
        // A rational approximation of tan, accurate enough up to 0.45 of the host rate at 2x.
        const auto w = (float) ((double) cutoff * pi / rate);
        const auto w2 = w * w;
        const auto g = (105.0f - 10.0f * w2) * w / (105.0f - 45.0f * w2 + w2 * w2);
        G = g / (g + 1.0f);
        Q = 1.0f / (g + 1.0f);
        G4 = G * G * G * G;
        feedbackDenominator = G4 * k + 1.0f;
    }

    double rate = 44100.0;
    int type = lowpass24;
    float cutoff = 800.0f;
    float reso = 0.0f;
    float k = 0.0f;
    float drive = 0.0f;
    float driveScale = 1.0f;
    float inputGain = 1.0f;
    float G = 0.0f;
    float Q = 1.0f;
    float G4 = 0.0f;
    float feedbackDenominator = 1.0f;
    float s1 = 0.0f;
    float s2 = 0.0f;
    float s3 = 0.0f;
    float s4 = 0.0f;
};
} // namespace vexolot::dsp
