#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace vexolot::ui
{
/** The short value texts printed in the middle of the editor's knobs. Rounding is to the nearest
    integer with ties to even, except for decibels (ties away from zero). */
namespace format
{
    /** A formatter: the parameter value in its own units to the knob text. */
    using Formatter = std::function<juce::String (double)>;

    /** "0", "+3", "-12". */
    juce::String signedInteger (double value);
    /** A fraction as "50%". */
    juce::String percent (double value);
    /** A bipolar fraction as "0", "+25", "-30" (no unit). */
    juce::String signedPercent (double value);
    /** "800Hz", "2.50k", "12.5k". */
    juce::String frequency (double value);
    /** "250ms", "1.50s". */
    juce::String time (double value);
    /** "0.0", "+3.5", "-2.5". */
    juce::String decibels (double value);
    /** "4.0Hz" below 10 Hz, "12.3" from 10 Hz. */
    juce::String lfoRate (double value);
    /** "16". */
    juce::String integer (double value);
} // namespace format
} // namespace vexolot::ui
