/*
 * Runs the monophonic voice. prepare sets the glide, envelopes, LFO, sequencer smoother and master
 * section at the host rate, and the oscillators, filter and distortion at twice that rate; it must
 * run before render, which outputs silence until the scratch buffer exists. noteOn and noteOff go
 * through the NoteStack to the glide and both envelopes. render splits a block into chunks of at
 * most maxBlock samples. Each chunk computes control values once per host sample, writes two audio
 * samples into the oversampler's upsampled buffer, downsamples them back into scratch, and passes
 * them through the master section to the two channels.
 */
#include "SynthEngine.h"

#include "CutoffModulation.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>

namespace vexolot::dsp
{
namespace
{
    constexpr float lfoPitchSemitones = 12.0f;
    // The cutoff is 1 / (2 pi * 0.005 s), which is about 31.83 Hz.
    constexpr double sequencerSmootherHz = 31.830988; // a 5 ms time constant
    constexpr double maxCutoffFraction = 0.45;        // of the host rate
    constexpr float accentAmpBoost = 0.99526f;
    // At full accent the resonance rises by 0.1; renderChunk clamps the sum to 1.
    constexpr float resonanceAccent = 0.1f;

    float noteToHz (float note) noexcept
    {
        // Note 69 gives 440 Hz, note 81 gives 880 Hz, and note 57 gives 220 Hz.
        return 440.0f * std::pow (2.0f, (note - 69.0f) / 12.0f);
    }
} // namespace

SynthEngine::SynthEngine()
    : oversampler (std::make_unique<juce::dsp::Oversampling<float>> (1))
{
    using Filter = juce::dsp::Oversampling<float>;
    // The default stages are replaced by a single half-band stage, so the rate is exactly 2x,
    // which the k loop in renderChunk relies on.
    oversampler->clearOversamplingStages();
    oversampler->addOversamplingStage (Filter::filterHalfBandPolyphaseIIR, 0.05f, -90.0f, 0.06f, -75.0f);
    // Integer latency lets getLatencyInSamples report a whole number of host samples.
    oversampler->setUsingIntegerLatency (true);
    sub.setWaveform (BlepOscillator::square);
}

SynthEngine::~SynthEngine() = default;

void SynthEngine::prepare (double sampleRate, int maxBlockSize)
{
    fs = sampleRate > 0.0 ? sampleRate : defaultSampleRate;
    maxBlock = std::max (1, maxBlockSize);
    const auto fsOS = 2.0 * fs;

    glide.prepare (fs);
    acid.prepare (fs);
    amp.prepare (fs);
    lfo.prepare (fs);
    master.prepare (fs);

    oscA.prepare (fsOS);
    oscB.prepare (fsOS);
    sub.prepare (fsOS);

    filter.prepare (fsOS);
    distortion.prepare (fsOS);
    // The 0.49 * fs cap only matters at very low host rates.
    sequencerCutoffSmoother.prepare (fs, (float) std::min (0.49 * fs, sequencerSmootherHz));

    // The oversampler and scratch are sized for maxBlock, and render never passes a longer chunk.
    oversampler->initProcessing ((size_t) maxBlock);
    scratch.assign ((size_t) maxBlock, 0.0f);

    reset();
}

void SynthEngine::reset() noexcept
{
    lastVelocity = 0.0f;
    notes.clear();
    glide.reset();

    oscA.resetPhase();
    oscB.resetPhase();
    sub.resetPhase();

    filter.reset();
    acid.reset();
    amp.reset();
    lfo.reset();

    sequencerCutoffSmoother.reset();
    distortion.reset();
    master.reset();
    oversampler->reset();
}

void SynthEngine::setParameters (const EngineParams& newParams) noexcept
{
    params = newParams;
    // Only the base resonance is clamped here; the accent is added per sample in renderChunk.
    params.fltReso = std::min (std::max (params.fltReso, 0.0f), 1.0f);

    oscA.setWaveform (params.oscAWave);
    oscB.setWaveform (params.oscBWave);
    sub.setWaveform (BlepOscillator::square);

    filter.setType (params.fltType);
    filter.setDrive (params.fltDrive);

    glide.setTime (params.slideTime);
    acid.setDecayTime (params.acidDecay);
    acid.setAccentAmount (params.acidAccent);
    amp.setParameters (params.ampAttack, params.ampDecay, params.ampSustain, params.ampRelease);

    lfo.setParameters (params.lfoWave, params.lfoRate, params.lfoDelay);

    distortion.setParameters (params.distType, params.distAmount, params.distMix);
    master.setTone (params.masterTone);
}

void SynthEngine::noteOn (int note, float velocity) noexcept
{
    lastVelocity = velocity;
    const auto legato = notes.push (note, velocity);

    // slideMode 1 always glides and 0 glides only on legato; any other value jumps.
    const auto glides = params.slideMode == 1 || (params.slideMode == 0 && legato);
    glide.setTarget ((float) note, !glides);

    // With accentVelocity = 100/127, about 0.787, a velocity of 0.8 is accented and 0.78 is not.
    acid.setAccented (velocity >= accentVelocity);

    // On legato the filter envelope is not retriggered, and the amplitude envelope restarts only
    // if it is idle or releasing.
    if (!legato)
    {
        acid.trigger();
        amp.trigger();
    }
    else if (amp.isIdle() || amp.isReleasing())
    {
        amp.trigger();
    }

    lfo.noteOn();

    // Oscillator B keeps a free-running phase even on fresh notes.
    if (!legato)
    {
        oscA.resetPhase();
        sub.resetPhase();
    }
}

void SynthEngine::noteOff (int note) noexcept
{
    notes.remove (note);

    if (!notes.isEmpty())
    {
        // The envelopes keep running; only the pitch moves back to the newest held note.
        glide.setTarget ((float) notes.top().note, false);
        return;
    }

    // The envelopes release only when the last held note is gone.
    acid.noteReleased();
    amp.noteReleased();
}

void SynthEngine::allNotesOff() noexcept
{
    // The glide keeps its current pitch.
    notes.clear();
    acid.noteReleased();
    amp.noteReleased();
}

double SynthEngine::getLatencyInSamples() const noexcept
{
    return (double) oversampler->getLatencyInSamples();
}

void SynthEngine::render (float* left, float* right, int numSamples) noexcept
{
    if (numSamples < 1 || left == nullptr || right == nullptr)
        return;

    // Nothing to render before prepare has sized the buffers, or while the voice rests: only the
    // accent memory keeps fading so that the next note finds it where it would have been.
    if (!isPrepared() || isSilent())
    {
        std::fill (left, left + numSamples, 0.0f);
        std::fill (right, right + numSamples, 0.0f);

        // Before prepare nothing runs.
        if (isPrepared())
            acid.decayAccentWhileSilent (numSamples);

        return;
    }

    for (int offset = 0; offset < numSamples;)
    {
        // For example, numSamples 1200 with maxBlock 512 renders chunks of 512, 512 and 176.
        const auto n = std::min (maxBlock, numSamples - offset);
        renderChunk (left + offset, right + offset, n);
        offset += n;
    }
}

void SynthEngine::renderChunk (float* left, float* right, int numSamples) noexcept
{
    // The input is zeroed so the upsampler's state stays silent; its output is then fully
    // overwritten by the loop.
    std::fill (scratch.begin(), scratch.begin() + numSamples, 0.0f);
    float* channels[] = { scratch.data() };
    juce::dsp::AudioBlock<float> block (channels, 1, (size_t) numSamples);
    auto oversampled = oversampler->processSamplesUp (block);
    auto* out = oversampled.getChannelPointer (0);

    // At 48 kHz the cutoff is capped at 21600 Hz.
    const auto maxCutoff = (float) (maxCutoffFraction * fs);

    for (int i = 0; i < numSamples; ++i)
    {
        // Control values, once per host-rate sample.
        const auto pitch = glide.advance();
        const auto lfoValue = lfo.step();
        const auto accent = acid.stepAccent();
        const auto filterEnv = acid.step();
        const auto ampEnv = amp.step();

        const auto lfoPitch = lfoValue * params.lfoToPitch * lfoPitchSemitones;
        const auto hzA = noteToHz (pitch + params.oscATune + params.pitchBend + lfoPitch);
        // The detune is in cents: the default 7 becomes 0.07 semitones.
        const auto hzB = noteToHz (pitch + params.oscBTune + params.oscBDetune / 100.0f + params.pitchBend + lfoPitch);
        oscA.setFrequency (hzA);
        oscB.setFrequency (hzB);
        sub.setFrequency (0.5f * hzA);

        const auto top = notes.top();
        // With no note held, for example in the release tail, key tracking uses the rounded glide
        // pitch and the velocity of the last note-on.
        const auto keyNote = !notes.isEmpty() && top.note >= 0 ? top.note : (int) std::lround (pitch);
        const auto velocity = notes.isEmpty() ? lastVelocity : top.velocity;
        const auto sequencerOffset = sequencerCutoffSmoother.process (params.seqCutoff);

        const auto octaves = cutoffOctaves (params, accent, filterEnv, lfoValue, keyNote, velocity, sequencerOffset);
        filter.setCutoff (modulatedCutoff (params.fltCutoff, octaves, maxCutoff));
        filter.setResonance (std::min (std::max (params.fltReso + resonanceAccent * accent, 0.0f), 1.0f));

        // The accent adds gain in proportion to the filter envelope.
        const auto gain = ampEnv + accentAmpBoost * accent * filterEnv;

        // Audio, twice per host-rate sample.
        for (int k = 0; k < 2; ++k)
        {
            const auto a = oscA.process();
            const auto b = oscB.process();
            const auto s = sub.process();
            const auto mix = a * params.oscALevel + b * params.oscBLevel + s * params.subLevel;
            // Host sample i maps to the upsampled slots 2i and 2i+1.
            out[2 * i + k] = distortion.process (filter.process (mix) * gain);
        }
    }

    // The downsampled result lands back in scratch, which is what block wraps.
    oversampler->processSamplesDown (block);

    master.setPanAndVolume (params.masterPan, params.masterVolume);

    for (int i = 0; i < numSamples; ++i)
        master.process (scratch[(size_t) i], left[i], right[i]);
}
} // namespace vexolot::dsp
