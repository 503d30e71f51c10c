#pragma once

#include "sequencer/StepSequencer.h"

#include <juce_data_structures/juce_data_structures.h>

namespace vexolot::pattern
{
/** Writes the 16 steps as a "SEQUENCE" node, replacing the old one, as the root's last child. */
void store (juce::ValueTree& root, const dsp::StepSequencer& sequencer);

/** Reads the root's "SEQUENCE" node into the steps; without one the steps stay as they are. */
void load (const juce::ValueTree& root, dsp::StepSequencer& sequencer);

/** The "seqSeed" property, at least 1. */
int getSeed (const juce::ValueTree& root);

/** Stores a seed (0 becomes 1). */
void setSeed (juce::ValueTree& root, int seed);

/** A new random seed in 1 .. 2^31 - 2. */
int makeSeed();

/** An int read from a property of any type, clamped into the int range (0 when not a number). */
int readInt (const juce::ValueTree& tree, const juce::Identifier& property, int fallback);
} // namespace vexolot::pattern
