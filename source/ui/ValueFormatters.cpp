/*
 * Turns parameter values into the short knob texts. Each formatter either rounds with nearest() or
 * prints a fixed number of decimals through juce::String's double constructor. The signed ones
 * pass the rounded integer through withSign.
 */
#include "ValueFormatters.h"

#include <cmath>

namespace vexolot::ui::format
{
namespace
{
    // Nearest integer, ties to even (the default floating-point rounding mode).
    long long nearest (double value) { return std::llrint (value); }

    juce::String withSign (long long n)
    {
        // Only strictly positive numbers get a '+'. Zero prints as '0', and negatives keep their
        // own minus sign.
        return n > 0 ? "+" + juce::String (n) : juce::String (n);
    }
} // namespace

juce::String signedInteger (double value)
{
    return withSign (nearest (value));
}

juce::String percent (double value)
{
    return juce::String (nearest (value * 100.0)) + "%";
}

juce::String signedPercent (double value)
{
    return withSign (nearest (value * 100.0));
}

juce::String frequency (double value)
{
    if (value < 1000.0)
        return juce::String (nearest (value)) + "Hz";
    // From 1000 Hz up to 10 kHz the text shows two decimals of kHz, so 2500 gives '2.50k'. From 10
    // kHz it shows one decimal, so 12500 gives '12.5k'.
    if (value < 10000.0)
        return juce::String (value / 1000.0, 2) + "k";
    return juce::String (value / 1000.0, 1) + "k";
}

juce::String time (double value)
{
    if (value < 1000.0)
        return juce::String (nearest (value)) + "ms";
    return juce::String (value / 1000.0, 2) + "s";
}

juce::String decibels (double value)
{
    // Rounding to tenths before the zero test means the test sees the printed value. For example,
    // -0.04 becomes -0.0 and prints '0.0' rather than a signed zero.
    const auto tenths = std::round (value * 10.0) / 10.0;
    if (std::abs (tenths) < 0.05)
        return "0.0";
    return (tenths > 0.0 ? "+" : "") + juce::String (tenths, 1);
}

juce::String lfoRate (double value)
{
    return value < 10.0 ? juce::String (value, 1) + "Hz" : juce::String (value, 1);
}

juce::String integer (double value)
{
    return juce::String (nearest (value));
}
} // namespace vexolot::ui::format
