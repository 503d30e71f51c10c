#pragma once

#include "EngineParams.h"

namespace vexolot::dsp
{
/** What the sequencer clock drives: the synth engine in the product, a recorder in tests. */
class Voice
{
public:
    virtual ~Voice() = default;

    /** Copies the snapshot and derives the stage coefficients. */
    virtual void setParameters (const EngineParams& params) noexcept = 0;
    /** Starts a note; velocity is 0..1. */
    virtual void noteOn (int note, float velocity) noexcept = 0;
    /** Releases a note. */
    virtual void noteOff (int note) noexcept = 0;
    /** Overwrites numSamples samples of both channels. */
    virtual void render (float* left, float* right, int numSamples) noexcept = 0;
};
} // namespace vexolot::dsp
