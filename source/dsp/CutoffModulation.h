#pragma once

#include "EngineParams.h"

#include <algorithm>
#include <cmath>

namespace vexolot::dsp
{
/** The filter's key-tracking share per FLT_KEY_TRACK index: off, 50 % or 100 %. */
inline float keyTrackFactor (int keyTrackIndex) noexcept
{
    return keyTrackIndex == 1 ? 0.5f : keyTrackIndex == 2 ? 1.0f
                                                          : 0.0f;
}

/** The cutoff's modulation in octaves for one host-rate sample: the filter envelope (deepened by
    the accent), the LFO, key tracking around note 60, velocity and the sequencer's step offset. */
inline float cutoffOctaves (const EngineParams& p, float accent, float envelope, float lfo,
                            int keyNote, float velocity, float sequencerOffset) noexcept
{
    return (2.0f * accent + 5.0f * p.fltEnvMod) * envelope
           + 2.0f * p.lfoToCut * lfo
           + (float) (keyNote - 60) * keyTrackFactor (p.fltKeyTrack) / 12.0f
           + 3.0f * p.velToCut * velocity
           + 2.0f * p.seqCutDepth * sequencerOffset;
}

/** The base cutoff moved by a number of octaves, kept within [20 Hz, maxHz]. */
inline float modulatedCutoff (float baseHz, float octaves, float maxHz) noexcept
{
    static constexpr float minHz = 20.0f;
    const auto f = baseHz * std::exp2 (octaves);
    return f < minHz ? minHz : std::min (f, maxHz);
}
} // namespace vexolot::dsp
