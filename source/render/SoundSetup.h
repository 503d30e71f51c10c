#pragma once

#include "RenderOptions.h"

#include <juce_audio_processors/juce_audio_processors.h>

class VexolotAudioProcessor;

namespace vexolot::render
{
/** Reads a saved plug-in state; a failure says why the file cannot be used. */
juce::Result readStateFile (const juce::File& file, juce::MemoryBlock& result);

/** Restores a state read by readStateFile, refusing one whose root is not the plug-in's state type. */
juce::Result applyState (juce::AudioProcessor& processor, const juce::MemoryBlock& state, const juce::Identifier& stateType,
                         const juce::File& source);

/** Loads a preset by its number (from 1, in the preset menu's order) or by its name. */
juce::Result applyPreset (VexolotAudioProcessor& processor, const juce::String& nameOrNumber);

/** Sets parameters from raw values, as a host would, after checking each ID and range. */
juce::Result applyAssignments (juce::AudioProcessor& processor, const std::vector<ParameterAssignment>& assignments);

/** Generates the sequencer pattern from a seed and stores it in the state. */
void applySeed (VexolotAudioProcessor& processor, int seed);

/** The preset list as --list-presets prints it. */
juce::String describePresets (VexolotAudioProcessor& processor);

/** The parameter list as --list-parameters prints it. */
juce::String describeParameters (juce::AudioProcessor& processor);
} // namespace vexolot::render
