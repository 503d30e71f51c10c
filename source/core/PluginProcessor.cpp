/*
 * Builds the parameter tree from the catalogue and caches one atomic pointer per parameter, so the
 * audio thread reads raw values by index. Each block turns those values into EngineParams and
 * SequencerSettings. processBlock then splits the buffer at MIDI event positions: the sequencer
 * renders each segment through the engine before the event is applied. Levels are measured before
 * an optional bypass clear. Changes to the three pattern amounts go through the AsyncUpdater to
 * the message thread. There the pattern is re-generated from the seed stored in the state tree and
 * written back, and patternVersion tells the editor the steps were replaced.
 */
#include "PluginProcessor.h"
#include "PatternStorage.h"
#include "SettingsFile.h"
#include "ui/PluginEditor.h"

#include <cmath>

using vexolot::Param;

namespace
{
// Cycles per beat for the tempo-synced LFO, picked by the rate knob's position.
constexpr float lfoSyncMultipliers[] = { 0.25f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f, 6.0f, 8.0f };

// The amounts that shape the generated pattern: changing one re-generates it.
constexpr const char* patternAmountIds[] = { "SEQ_DENSITY", "SEQ_ACCENT_AMT", "SEQ_SLIDE_AMT" };

// Kept as properties on the parameter tree's root, so they travel with the saved state.
const juce::Identifier uiScaleProperty { "uiScale" };
const juce::Identifier gridViewProperty { "seqGridView" };
} // namespace

juce::AudioProcessor::BusesProperties VexolotAudioProcessor::busLayout()
{
    return BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

VexolotAudioProcessor::VexolotAudioProcessor()
    : juce::AudioProcessor (busLayout())
    , apvts (*this, nullptr, "Parameters", vexolot::createParameterLayout())
    , presetManager (apvts)
{
    // Param(i) follows catalogue order, so rawValues[i] belongs to parameter i; a null entry makes
    // rawValue fall back to the catalogue default.
    for (int i = 0; i < vexolot::numParameters; ++i)
        rawValues[size_t (i)] = apvts.getRawParameterValue (vexolot::idOf (Param (i)));
    lfoRateParameter = apvts.getParameter (vexolot::idOf (Param::lfoRate));

    presetManager.loadPreset (0);
    morphState.attach (apvts);

    // The scale from the settings file is mirrored into the state tree, where the state code reads
    // and writes the same property.
    uiScale = vexolot::settings::loadUiScale();
    apvts.state.setProperty (uiScaleProperty, double (uiScale.load()), nullptr);

    // A fresh random seed on every construction; the first pattern is generated from it and the
    // current parameter values, then stored in the tree so prepareToPlay's loadPattern reads the
    // same steps back.
    setSeqSeed (makeSeed());
    // Only these three amounts trigger re-generation; the other sequencer parameters are read
    // every block by makeSequencerSettings.
    for (const auto* id : patternAmountIds)
        apvts.addParameterListener (id, this);

    sequencer.updateSettings (makeSequencerSettings());
    sequencer.generatePattern (getSeqSeed());
    storePattern();
}

VexolotAudioProcessor::~VexolotAudioProcessor()
{
    for (const auto* id : patternAmountIds)
        apvts.removeParameterListener (id, this);
}

juce::AudioProcessorParameter* VexolotAudioProcessor::getBypassParameter() const
{
    return apvts.getParameter (vexolot::idOf (Param::masterBypass));
}

bool VexolotAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Matches busLayout: a stereo output and no input.
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo()
           && layouts.getMainInputChannelSet().size() == 0;
}

float VexolotAudioProcessor::rawValue (Param p) const noexcept
{
    // Relaxed load: each parameter is read on its own, with no ordering against the others.
    if (auto* value = rawValues[size_t (p)])
        return value->load (std::memory_order_relaxed);
    return vexolot::specOf (p).defaultValue;
}

//==============================================================================
void VexolotAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    engine.prepare (sampleRate, maximumExpectedSamplesPerBlock);
    sequencer.prepare (sampleRate);
    // Re-reads the steps from the state tree, so a pattern stored or restored before playback
    // reaches the sequencer.
    loadPattern();

    // Reported only when it changes, rounded to whole samples, e.g. 63.6 becomes 64.
    const auto latency = juce::roundToInt (engine.getLatencyInSamples());
    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

vexolot::dsp::EngineParams VexolotAudioProcessor::makeEngineParams (double bpm, bool bpmKnown) const noexcept
{
    vexolot::dsp::EngineParams p;
    // Choice and boolean raw values hold their index as a float, so truncation gives the index;
    // seconds scales by 0.001, so 250 becomes 0.25.
    const auto choice = [this] (Param id) { return static_cast<int> (rawValue (id)); };
    const auto seconds = [this] (Param id) { return rawValue (id) * 0.001f; };

    p.oscAWave = choice (Param::oscAWave);
    p.oscBWave = choice (Param::oscBWave);
    p.oscATune = rawValue (Param::oscATune);
    p.oscALevel = rawValue (Param::oscALevel);
    p.oscBTune = rawValue (Param::oscBTune);
    p.oscBDetune = rawValue (Param::oscBDetune);
    p.oscBLevel = rawValue (Param::oscBLevel);
    p.subLevel = rawValue (Param::subLevel);
    p.fltCutoff = rawValue (Param::fltCutoff);
    p.fltReso = rawValue (Param::fltReso);
    p.fltDrive = rawValue (Param::fltDrive);
    p.fltEnvMod = rawValue (Param::fltEnvMod);
    p.fltType = choice (Param::fltType);
    p.fltKeyTrack = choice (Param::fltKeyTrack);
    p.acidDecay = seconds (Param::acidDecay);
    p.acidAccent = rawValue (Param::acidAccent);
    p.velToCut = rawValue (Param::velToCut);
    p.slideTime = seconds (Param::slideTime);
    p.slideMode = choice (Param::slideMode);
    p.ampAttack = seconds (Param::ampAttack);
    p.ampDecay = seconds (Param::ampDecay);
    p.ampSustain = rawValue (Param::ampSustain);
    p.ampRelease = seconds (Param::ampRelease);
    p.lfoWave = choice (Param::lfoWave);
    p.lfoRate = rawValue (Param::lfoRate);
    p.lfoDelay = seconds (Param::lfoDelay);
    p.lfoToCut = rawValue (Param::lfoToCut);
    p.lfoToPitch = rawValue (Param::lfoToPitch);
    p.distType = choice (Param::distType);
    p.distAmount = rawValue (Param::distAmount);
    p.distMix = rawValue (Param::distMix);
    p.masterTone = rawValue (Param::masterTone);

    const auto volumeDb = rawValue (Param::masterVolume);
    // Decibels to gain: 0 dB gives 1.0 and -6 dB gives about 0.501; at or below -60 dB the gain is
    // exactly 0.
    p.masterVolume = volumeDb <= -60.0f ? 0.0f : std::pow (10.0f, volumeDb / 20.0f);
    p.masterPan = rawValue (Param::masterPan);
    p.pitchBend = pitchBendSemitones;
    // The sequencer's cutoff offset applies only while it is on and running; otherwise it is 0.
    p.seqCutoff = sequencer.getSettings().on && sequencer.isRunning() ? sequencer.getCurrentCutoff() : 0.0f;
    p.seqCutDepth = rawValue (Param::seqCutDepth);

    if (rawValue (Param::lfoSync) > 0.5f && bpmKnown && bpm > 0.0)
    {
        // Sync uses the knob's normalised position, split into ten equal zones, not its raw rate:
        // 0.37 gives floor(3.7) = 3, multiplier 1.0, so 2 Hz at 120 bpm. The clamp maps 1.0 to
        // zone 9.
        const float normalised = lfoRateParameter != nullptr ? lfoRateParameter->getValue() : 0.5f;
        const int index = juce::jlimit (0, 9, static_cast<int> (std::floor (normalised * 10.0f)));
        p.lfoRate = static_cast<float> (bpm / 60.0) * lfoSyncMultipliers[index];
    }

    return p;
}

vexolot::dsp::SequencerSettings VexolotAudioProcessor::makeSequencerSettings() const noexcept
{
    vexolot::dsp::SequencerSettings s;
    const auto integer = [this] (Param id) { return static_cast<int32_t> (rawValue (id)); };
    // Booleans count as on above 0.5.
    s.on = rawValue (Param::seqOn) > 0.5f;
    s.scale = integer (Param::seqScale);
    s.rate = integer (Param::seqRate);
    s.length = integer (Param::seqLength);
    s.swing = rawValue (Param::seqSwing);
    s.density = rawValue (Param::seqDensity);
    s.accentAmount = rawValue (Param::seqAccentAmt);
    s.slideAmount = rawValue (Param::seqSlideAmt);
    s.range = integer (Param::seqRange);
    s.key = integer (Param::seqKey);
    s.keyMode = integer (Param::seqKeyMode);
    return s;
}

void VexolotAudioProcessor::handleMidi (const juce::MidiMessage& message, vexolot::dsp::EngineParams& params, bool seqOn) noexcept
{
    if (message.isNoteOn())
    {
        // With the sequencer on, incoming notes become held keys for it, and velocity is not used.
        if (seqOn)
            sequencer.keyDown (message.getNoteNumber());
        else
            engine.noteOn (message.getNoteNumber(), message.getVelocity() / 127.0f);
    }
    else if (message.isNoteOff())
    {
        if (seqOn)
            sequencer.keyUp (message.getNoteNumber());
        else
            engine.noteOff (message.getNoteNumber());
    }
    else if (message.isAllNotesOff() || message.isAllSoundOff())
    {
        // Both the sequencer and the engine are reset, whether or not the sequencer is on.
        sequencer.reset();
        engine.allNotesOff();
    }
    else if (message.isPitchWheel())
    {
        // The wheel's 0 .. 16383, centred on 8192, maps to about ±2 semitones: 0 gives -2. params
        // is updated too, so the segments after this event keep the new bend.
        pitchBendSemitones = static_cast<float> (message.getPitchWheelValue() - 8192) / 8192.0f * 2.0f;
        params.pitchBend = pitchBendSemitones;
        engine.setParameters (params);
    }
}

void VexolotAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    vexolot::dsp::SequencerTiming timing;
    bool bpmKnown = false;
    if (auto* head = getPlayHead())
        if (const auto position = head->getPosition())
        {
            if (const auto hostBpm = position->getBpm())
            {
                timing.bpm = *hostBpm;
                bpmKnown = true;
            }
            if (const auto ppq = position->getPpqPosition())
            {
                timing.hasPosition = true;
                timing.ppqPosition = *ppq;
            }
        }
    // Falls back to 48000 when no sample rate is set. At 120 bpm and 48000 Hz this gives 2 /
    // 48000, about 4.17e-5 beats per sample.
    const double rate = getSampleRate() > 0.0 ? getSampleRate() : 48000.0;
    timing.hostBeatsPerSample = timing.bpm / 60.0 / rate;

    auto params = makeEngineParams (timing.bpm, bpmKnown);
    engine.setParameters (params);

    // The block is still rendered and metered under bypass; only the output is cleared at the end.
    const bool bypass = rawValue (Param::masterBypass) > 0.5f;
    buffer.clear();

    const int numSamples = buffer.getNumSamples();
    if (numSamples <= 0 || buffer.getNumChannels() <= 0)
        return;

    float* left = buffer.getWritePointer (0);
    // With a mono buffer, both pointers refer to channel 0.
    float* right = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : left;

    const auto settings = makeSequencerSettings();
    sequencer.updateSettings (settings);

    int cursor = 0;
    for (const auto metadata : midi)
    {
        // Each event splits the block: audio up to its position is rendered first, then the event
        // is applied. A note at sample 100 therefore sounds from sample 100, and the cursor never
        // moves backwards.
        const int pos = juce::jlimit (0, numSamples, metadata.samplePosition);
        sequencer.processSegment (engine, cursor, pos - cursor, timing, params, left, right);
        cursor = std::max (cursor, pos);
        handleMidi (metadata.getMessage(), params, settings.on);
    }
    // Renders the rest of the block, or all of it when there is no MIDI.
    sequencer.processSegment (engine, cursor, numSamples - cursor, timing, params, left, right);

    measure (buffer);

    if (bypass)
        buffer.clear();
}

void VexolotAudioProcessor::measure (const juce::AudioBuffer<float>& buffer) noexcept
{
    const int n = buffer.getNumSamples();
    // Peak is the largest absolute sample; RMS is the square root of the mean square, summed in
    // double. A constant 0.5 gives 0.5 for both. processBlock returns early on zero samples, so n
    // is never 0 here.
    const auto levels = [n] (const float* data)
    {
        float peak = 0.0f;
        double sum = 0.0;
        for (int i = 0; i < n; ++i)
        {
            peak = std::max (peak, std::abs (data[i]));
            sum += double (data[i]) * double (data[i]);
        }
        return std::pair<float, float> { peak, static_cast<float> (std::sqrt (sum / n)) };
    };

    const auto left = levels (buffer.getReadPointer (0));
    const auto right = buffer.getNumChannels() > 1 ? levels (buffer.getReadPointer (1)) : left;
    // The editor reads these through getPeakLevels and getRmsLevels.
    peakLeft.exchange (left.first);
    peakRight.exchange (right.first);
    rmsLeft.exchange (left.second);
    rmsRight.exchange (right.second);
}

//==============================================================================
void VexolotAudioProcessor::parameterChanged (const juce::String&, float)
{
    // Can arrive on any thread; several changes before the callback runs lead to one
    // handleAsyncUpdate on the message thread.
    triggerAsyncUpdate();
}

void VexolotAudioProcessor::handleAsyncUpdate()
{
    sequencer.updateSettings (makeSequencerSettings());
    // Uses the stored seed, so the same seed and amounts rebuild the same steps.
    sequencer.generatePattern (getSeqSeed());
    storePattern();
    bumpPatternVersion();
}

int VexolotAudioProcessor::getSeqSeed() const { return vexolot::pattern::getSeed (apvts.state); }

void VexolotAudioProcessor::setSeqSeed (int seed)
{
    // ValueTree copies share their data, so writing through this handle changes apvts.state
    // itself.
    auto state = apvts.state;
    vexolot::pattern::setSeed (state, seed);
}

int VexolotAudioProcessor::makeSeed() { return vexolot::pattern::makeSeed(); }

void VexolotAudioProcessor::generatePattern (int seed)
{
    sequencer.updateSettings (makeSequencerSettings());
    sequencer.generatePattern (seed);
}

void VexolotAudioProcessor::storePattern()
{
    auto state = apvts.state;
    vexolot::pattern::store (state, sequencer);
}

void VexolotAudioProcessor::loadPattern() { vexolot::pattern::load (apvts.state, sequencer); }

void VexolotAudioProcessor::randomisePattern()
{
    const int seed = makeSeed();
    // The new seed goes into the state before generating, so saved state and later re-generations
    // use it; the host is then told that non-parameter state changed.
    setSeqSeed (seed);
    generatePattern (seed);
    storePattern();
    bumpPatternVersion();
    updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));
}

//==============================================================================
void VexolotAudioProcessor::setUiScale (float scale)
{
    // Any invalid scale is replaced by 1.0 before it is stored in the state and the settings file.
    const float valid = vexolot::settings::isValidUiScale (scale) ? scale : 1.0f;
    uiScale = valid;
    apvts.state.setProperty (uiScaleProperty, double (valid), nullptr);
    vexolot::settings::saveUiScale (valid);
}

int VexolotAudioProcessor::getSeqGridView() const
{
    // Reads 0 when the property is absent; the value is not clamped on read.
    return vexolot::pattern::readInt (apvts.state, gridViewProperty, 0);
}

void VexolotAudioProcessor::setSeqGridView (int view)
{
    // Clamped on write: 5 becomes 1 and -2 becomes 0.
    apvts.state.setProperty (gridViewProperty, juce::jlimit (0, 1, view), nullptr);
}

juce::AudioProcessorEditor* VexolotAudioProcessor::createEditor()
{
    return new VexolotAudioProcessorEditor (*this);
}

// The plug-in entry point that the wrappers call.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VexolotAudioProcessor();
}
