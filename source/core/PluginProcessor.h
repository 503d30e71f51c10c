#pragma once

#include "ParameterCatalogue.h"
#include "dsp/SynthEngine.h"
#include "morph/MorphState.h"
#include "presets/PresetManager.h"
#include "sequencer/StepSequencer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace vexolot
{
/** What the processor asks of its own editor after a state load. */
class EditorStateHooks
{
public:
    virtual ~EditorStateHooks() = default;
    /** Shows the editor at this scale (and stores it again). */
    virtual void applyUiScale (float scale) = 0;
    /** Selects the step grid view stored in the state. */
    virtual void syncGridView() = 0;
};
} // namespace vexolot

/** The plug-in: owns the parameters, presets, morph, voice and sequencer. */
class VexolotAudioProcessor : public juce::AudioProcessor,
                              public juce::AudioProcessorValueTreeState::Listener,
                              public juce::AsyncUpdater
{
public:
    VexolotAudioProcessor();
    ~VexolotAudioProcessor() override;

    const juce::String getName() const override { return "VEXOLOT"; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorParameter* getBypassParameter() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** Any thread: a change of one of the pattern amounts schedules a re-generation. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    /** Message thread: re-generates the pattern from the current seed and amounts. */
    void handleAsyncUpdate() override;

    /** The parameter tree, for the editor's attachments, the presets and the morph. */
    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return apvts; }
    /** The preset store. */
    vexolot::PresetManager& getPresetManager() noexcept { return presetManager; }
    /** The A/B morph. */
    vexolot::MorphState& getMorphState() noexcept { return morphState; }
    /** The sequencer: steps, playing step. */
    vexolot::dsp::StepSequencer& getSequencer() noexcept { return sequencer; }

    /** The editor scale: 0.75, 0.85 or 1.0. */
    float getUiScale() const noexcept { return uiScale.load(); }
    /** Stores a scale (invalid values become 1.0) in the state and the settings file. */
    void setUiScale (float scale);
    /** The step grid view stored in the state (0 = NOTE, 1 = MOD). */
    int getSeqGridView() const;
    /** Stores the step grid view, clamped to 0..1. */
    void setSeqGridView (int view);

    /** Level of the last block: peak and RMS, left and right. */
    std::pair<float, float> getPeakLevels() const noexcept { return { peakLeft.load(), peakRight.load() }; }
    std::pair<float, float> getRmsLevels() const noexcept { return { rmsLeft.load(), rmsRight.load() }; }
    /** Incremented whenever the pattern is replaced outside the audio thread. */
    int getPatternVersion() const noexcept { return patternVersion.load(); }

    /** The pattern seed stored in the state (at least 1). */
    int getSeqSeed() const;
    /** Stores a seed in the state (0 becomes 1). */
    void setSeqSeed (int seed);
    /** A new random seed. */
    static int makeSeed();
    /** Rewrites the 16 steps from a seed and the current sequencer parameters. */
    void generatePattern (int seed);
    /** Writes the current steps into the state tree. */
    void storePattern();
    /** Reads the steps from the state tree. */
    void loadPattern();
    /** Draws a new seed, re-generates the pattern and tells the host (the RANDOM button). */
    void randomisePattern();

private:
    static BusesProperties busLayout();
    float rawValue (vexolot::Param p) const noexcept;
    vexolot::dsp::EngineParams makeEngineParams (double bpm, bool bpmKnown) const noexcept;
    vexolot::dsp::SequencerSettings makeSequencerSettings() const noexcept;
    void handleMidi (const juce::MidiMessage& message, vexolot::dsp::EngineParams& params, bool seqOn) noexcept;
    void measure (const juce::AudioBuffer<float>& buffer) noexcept;
    void bumpPatternVersion() noexcept { patternVersion.fetch_add (1); }

    juce::AudioProcessorValueTreeState apvts;
    vexolot::PresetManager presetManager;
    vexolot::MorphState morphState;
    vexolot::dsp::SynthEngine engine;       // audio thread after prepareToPlay
    vexolot::dsp::StepSequencer sequencer;  // transport: audio thread; steps: lock-free words

    // Looked up once at construction; the audio thread never searches by ID.
    std::array<std::atomic<float>*, vexolot::numParameters> rawValues {};
    juce::RangedAudioParameter* lfoRateParameter = nullptr;

    float pitchBendSemitones = 0.0f; // audio thread only

    // Written by the audio thread, read by the editor.
    std::atomic<float> peakLeft { 0.0f }, peakRight { 0.0f }, rmsLeft { 0.0f }, rmsRight { 0.0f };
    // Written by the message thread, read by the editor.
    std::atomic<float> uiScale { 1.0f };
    std::atomic<int> patternVersion { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VexolotAudioProcessor)
};
