#pragma once

#include <juce_core/juce_core.h>

#include <unordered_map>

namespace vexolot
{
/** One preset: its name and its raw (denormalised) value for each parameter ID it mentions. */
struct PresetEntry
{
    /** The name shown in the preset list. */
    juce::String name;

    /** Parameter ID -> value in parameter units (Hz, ms, semitones, choice index, 0/1 for switches). */
    std::unordered_map<juce::String, float> values;
};
} // namespace vexolot
