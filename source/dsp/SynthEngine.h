#pragma once

#include "AcidEnvelope.h"
#include "AmpEnvelope.h"
#include "BlepOscillator.h"
#include "Distortion.h"
#include "GlideRamp.h"
#include "LadderFilter.h"
#include "Lfo.h"
#include "MasterSection.h"
#include "NoteStack.h"
#include "OnePoleLowpass.h"
#include "Voice.h"

#include <memory>
#include <vector>

namespace juce::dsp
{
template <typename SampleType>
class Oversampling;
} // namespace juce::dsp

namespace vexolot::dsp
{
/** The monophonic voice: oscillators, ladder filter, VCA and distortion at twice the host rate,
    control values and the master section at the host rate. */
class SynthEngine final : public Voice
{
public:
    static constexpr double defaultSampleRate = 44100.0;
    static constexpr int defaultMaxBlockSize = 512;
    static constexpr float accentVelocity = 100.0f / 127.0f; // MIDI velocity 100 and up is accented

    /** Builds the voice and its 2x oversampler (allocates). */
    SynthEngine();
    /** Frees the oversampler. */
    ~SynthEngine() override;

    /** Sets the host rate and the largest block, sizes every buffer and resets; message thread only. */
    void prepare (double sampleRate, int maxBlockSize);
    /** Silences the voice and clears every stage's memory. */
    void reset() noexcept;
    /** Copies the snapshot and derives the stage coefficients. */
    void setParameters (const EngineParams& params) noexcept override;
    /** Starts a note; velocity is 0..1. A note while another is held is legato. */
    void noteOn (int note, float velocity) noexcept override;
    /** Releases a note; the voice glides back to the newest note still held. */
    void noteOff (int note) noexcept override;
    /** Releases every held note. */
    void allNotesOff() noexcept;
    /** Overwrites numSamples samples of both channels. */
    void render (float* left, float* right, int numSamples) noexcept override;
    /** The oversampler's latency in host-rate samples. */
    double getLatencyInSamples() const noexcept;

    /** True when no note is held and both envelopes have finished. */
    bool isSilent() const noexcept { return notes.isEmpty() && acid.isIdle() && amp.isIdle(); }
    /** The host rate in use. */
    double getSampleRate() const noexcept { return fs; }
    /** The held notes. */
    const NoteStack& getNoteStack() const noexcept { return notes; }
    /** The glide (the voice's pitch as a note number). */
    const GlideRamp& getGlide() const noexcept { return glide; }
    /** The filter envelope with the accent level. */
    const AcidEnvelope& getAcidEnvelope() const noexcept { return acid; }
    /** The amplitude envelope. */
    const AmpEnvelope& getAmpEnvelope() const noexcept { return amp; }
    /** Oscillator 0 (A), 1 (B) or 2 (sub). */
    const BlepOscillator& getOscillator (int index) const noexcept { return index == 0 ? oscA : index == 1 ? oscB
                                                                                                           : sub; }
    /** The ladder filter. */
    const LadderFilter& getFilter() const noexcept { return filter; }
    /** The LFO. */
    const Lfo& getLfo() const noexcept { return lfo; }
    /** The master section. */
    const MasterSection& getMaster() const noexcept { return master; }

private:
    bool isPrepared() const noexcept { return !scratch.empty(); }
    void renderChunk (float* left, float* right, int numSamples) noexcept;

    double fs = defaultSampleRate;
    int maxBlock = defaultMaxBlockSize;
    EngineParams params;
    float lastVelocity = 0.0f;

    NoteStack notes;
    GlideRamp glide;
    AcidEnvelope acid;
    AmpEnvelope amp;
    BlepOscillator oscA;
    BlepOscillator oscB;
    BlepOscillator sub;
    LadderFilter filter;
    OnePoleLowpass sequencerCutoffSmoother;
    Lfo lfo;
    Distortion distortion;
    MasterSection master;

    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
    std::vector<float> scratch;
};
} // namespace vexolot::dsp
