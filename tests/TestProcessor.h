#pragma once

#include "core/ParameterCatalogue.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vexolot::test
{
/** The smallest processor that can own parameters, so code under test sees real host notifications. */
class SilentProcessor : public juce::AudioProcessor
{
public:
    const juce::String getName() const override { return "Test"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { buffer.clear(); }
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

/** A silent processor that owns the real parameter tree, for tests of code that works on parameters. */
class TestProcessor final : public SilentProcessor
{
public:

    /** Sets a parameter from its raw (denormalised) value, as a host would. */
    void setRaw (const juce::String& id, float value)
    {
        auto* param = apvts.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }

    /** The raw (denormalised) value of a parameter. */
    float raw (const juce::String& id) const { return apvts.getRawParameterValue (id)->load(); }

    /** The parameter tree with the plug-in's full parameter layout. */
    juce::AudioProcessorValueTreeState apvts{ *this, nullptr, "Parameters", createParameterLayout() };
};
} // namespace vexolot::test
