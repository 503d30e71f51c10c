/*
 * Checks each knob text formatter in ui/ValueFormatters against exact expected strings. A single
 * table pairs a formatter, an input and its text, with inputs chosen at rounding ties and at unit
 * switch points such as 1 kHz and 1000 ms.
 */
#include "ui/ValueFormatters.h"

#include <gtest/gtest.h>

namespace format = vexolot::ui::format;

namespace
{
// Holds a plain function pointer, so every formatter listed must take a double and return a
// juce::String.
struct Case
{
    juce::String (*formatter) (double);
    double value;
    const char* text;
};

// Worked cases: 999.4 rounds to 999 and stays in Hz. 12345 is at least 10 kHz, so one decimal
// gives 12.3k. The 12.34 lfoRate case reads 12.3 with no unit. signedPercent scales 0.004 to 0.4,
// which rounds to 0 and gets no sign.
TEST (ValueFormattersTest, KnobTextsRoundAndSwitchUnitsAtTheirLimits)
{
    const Case cases[] = {
        // Signs: zero has none, positives get "+".
        { format::signedInteger, 0.0, "0" },
        { format::signedInteger, 3.0, "+3" },
        { format::signedInteger, -12.0, "-12" },
        { format::signedInteger, 2.5, "+2" }, // ties go to even
        { format::signedInteger, -0.4, "0" },
        { format::percent, 0.5, "50%" },
        { format::percent, 0.125, "12%" },
        { format::percent, 1.0, "100%" },
        { format::signedPercent, 0.004, "0" },
        { format::signedPercent, 0.25, "+25" },
        { format::signedPercent, -0.3, "-30" },
        // Frequency: Hz below 1 kHz, two decimals below 10 kHz, one above.
        { format::frequency, 800.0, "800Hz" },
        { format::frequency, 999.4, "999Hz" },
        { format::frequency, 1000.0, "1.00k" },
        { format::frequency, 2500.0, "2.50k" },
        { format::frequency, 12345.0, "12.3k" },
        { format::time, 2.0, "2ms" },
        { format::time, 999.0, "999ms" },
        { format::time, 1500.0, "1.50s" },
        // Decibels: tenths rounded away from zero; anything that shows as zero reads 0.0.
        { format::decibels, 0.04, "0.0" },
        { format::decibels, -0.04, "0.0" },
        { format::decibels, 0.05, "+0.1" },
        { format::decibels, -2.5, "-2.5" },
        { format::decibels, 12.0, "+12.0" },
        { format::decibels, -60.0, "-60.0" },
        { format::lfoRate, 0.05, "0.1Hz" },
        { format::lfoRate, 4.0, "4.0Hz" },
        { format::lfoRate, 12.34, "12.3" },
        { format::integer, 16.0, "16" },
        { format::integer, 7.5, "8" },
    };

    // Streams the input on failure, because the expected text alone does not say which row broke.
    for (const auto& c : cases)
        EXPECT_EQ (c.formatter (c.value), c.text) << c.value;
}
} // namespace
