/*
 * Serialises the sixteen steps of a StepSequencer into a "SEQUENCE" child of a ValueTree, reads
 * them back, and keeps the pattern seed as a property of the root. store and load go through the
 * sequencer's getStep and setStep. Every value read back passes through readInt, so missing,
 * non-numeric or huge properties still give defined ints. The seed helpers keep a stored seed of 0
 * out of the tree, and getSeed never returns less than 1.
 */
#include "PatternStorage.h"

#include <cmath>
#include <limits>

namespace vexolot::pattern
{
namespace
{
    const juce::Identifier sequenceType { "SEQUENCE" };
    const juce::Identifier stepType { "STEP" };
    const juce::Identifier seedProperty { "seqSeed" };
    constexpr int numSteps = 16;
} // namespace

int readInt (const juce::ValueTree& tree, const juce::Identifier& property, int fallback)
{
    if (! tree.hasProperty (property))
        return fallback;
    // Stored files may hold anything: clamp before converting so no value is undefined.
    const double value = static_cast<double> (tree.getProperty (property));
    if (! std::isfinite (value))
        return fallback;
    return static_cast<int> (juce::jlimit (double (std::numeric_limits<int>::min()),
                                           double (std::numeric_limits<int>::max()), value));
}

void store (juce::ValueTree& root, const dsp::StepSequencer& sequencer)
{
    juce::ValueTree sequence (sequenceType);
    for (int i = 0; i < numSteps; ++i)
    {
        const auto step = sequencer.getStep (i);
        juce::ValueTree node (stepType);
        node.setProperty ("degree", step.degree, nullptr);
        node.setProperty ("octave", step.octave, nullptr);
        node.setProperty ("gate", step.gate, nullptr);
        node.setProperty ("accent", step.accent, nullptr);
        node.setProperty ("slide", step.slide, nullptr);
        node.setProperty ("cutoffMod", step.cutoffMod, nullptr);
        sequence.appendChild (node, nullptr);
    }

    // Removing the previous node keeps one SEQUENCE child after repeated stores and puts the new
    // one last.
    const auto old = root.getChildWithName (sequenceType);
    if (old.isValid())
        root.removeChild (old, nullptr);
    root.appendChild (sequence, nullptr);
}

void load (const juce::ValueTree& root, dsp::StepSequencer& sequencer)
{
    const auto sequence = root.getChildWithName (sequenceType);
    if (! sequence.isValid())
        return;

    // At most sixteen children are read, by position and not by tag; if fewer are stored, the
    // later steps keep their current contents.
    const int count = std::min (sequence.getNumChildren(), numSteps);
    for (int i = 0; i < count; ++i)
    {
        const auto node = sequence.getChild (i);
        dsp::Step step;
        step.degree = readInt (node, "degree", 0);
        step.octave = readInt (node, "octave", 0);
        step.gate = readInt (node, "gate", 0);
        // Any non-zero stored int counts as set, and a missing property reads as 0, so false.
        step.accent = readInt (node, "accent", 0) != 0;
        step.slide = readInt (node, "slide", 0) != 0;
        step.cutoffMod = readInt (node, "cutoffMod", 0);
        sequencer.setStep (i, step);
    }
}

// A missing seed reads as 1, and a stored 0 or negative value is raised to 1, so -5 gives 1.
int getSeed (const juce::ValueTree& root) { return std::max (1, readInt (root, seedProperty, 1)); }

// Only 0 is replaced; a negative seed is stored as given, and getSeed later reads it as 1.
void setSeed (juce::ValueTree& root, int seed) { root.setProperty (seedProperty, seed == 0 ? 1 : seed, nullptr); }

// The end of a juce::Range is exclusive, so seeds fall in 1 .. 2147483646 and are never 0.
int makeSeed() { return juce::Random().nextInt (juce::Range<int> (1, 2147483647)); }
} // namespace vexolot::pattern
