/*
 * Tests the parameter catalogue: its size and order, how values print and parse, range skew, the
 * default-value table, and the layout built inside a TestProcessor. The print and parse checks
 * walk table rows, so a new case is one more row in textCases or parseCases. Each failure message
 * names the parameter id and the input.
 */
#include "TestProcessor.h"
#include "core/ParameterCatalogue.h"

#include <gtest/gtest.h>

using vexolot::Param;

namespace
{
struct TextCase
{
    Param param;
    float value;
    const char* text;
};

struct ParseCase
{
    Param param;
    const char* text;
    float value;
};

// The rows hit each formatting branch shown. The -60 dB floor prints '-inf dB', and tiny tone
// values give an unsigned '0.0 dB'. Pan shows 'C' near zero and otherwise L or R with a
// percentage. Cutoff switches to kHz at 1000, although 999.9 rounds up to '1000 Hz'. Times switch
// to seconds at 1000 ms. seqLength keeps two decimals.
const TextCase textCases[] = {
    { Param::masterVolume, -60.0f, "-inf dB" },
    { Param::masterVolume, -59.5f, "-59.5 dB" },
    { Param::masterVolume, 6.0f, "6.0 dB" },
    { Param::masterTone, 0.008f, "0.0 dB" },
    { Param::masterTone, -0.008f, "0.0 dB" },
    { Param::masterTone, 0.5f, "+3.0 dB" },
    { Param::masterTone, -0.5f, "-3.0 dB" },
    { Param::masterPan, 0.004f, "C" },
    { Param::masterPan, -0.3f, "L30" },
    { Param::masterPan, 0.25f, "R25" },
    { Param::fltCutoff, 999.9f, "1000 Hz" },
    { Param::fltCutoff, 1000.0f, "1.00 kHz" },
    { Param::fltCutoff, 55.55f, "55.5 Hz" },
    { Param::lfoRate, 0.05f, "0.050 Hz" },
    { Param::lfoRate, 4.0f, "4.00 Hz" },
    { Param::lfoRate, 12.34f, "12.3 Hz" },
    { Param::ampDecay, 1500.0f, "1.50 s" },
    { Param::ampDecay, 400.0f, "400 ms" },
    { Param::ampAttack, 2.0f, "2.00 ms" },
    { Param::ampAttack, 20.0f, "20.0 ms" },
    { Param::oscATune, 0.0f, "0 st" },
    { Param::oscATune, 3.0f, "+3 st" },
    { Param::oscATune, -3.0f, "-3 st" },
    { Param::oscBDetune, 7.0f, "+7 cent" },
    { Param::oscBDetune, -12.0f, "-12 cent" },
    { Param::fltReso, 0.5f, "50 %" },
    { Param::seqLength, 16.0f, "16.00" },
};

// Parsed values are clamped into range: '20' dB becomes 12 and '-75' becomes -60. A unit suffix
// scales the number, so '2.5 kHz' gives 2500 and '1.5 s' gives 1500. A bare number is read in the
// base unit and then clamped, so '2.5' for cutoff gives 20. Stepped parameters round, so '2.6'
// gives 3, and 'abc' for resonance gives 0.
const ParseCase parseCases[] = {
    { Param::masterVolume, "-inf", -60.0f },
    { Param::masterVolume, "INF", -60.0f },
    { Param::masterVolume, "20", 12.0f },
    { Param::masterVolume, "-75", -60.0f },
    { Param::masterVolume, " -6.5 dB ", -6.5f },
    { Param::masterTone, "-6", -1.0f },
    { Param::masterTone, "9", 1.0f },
    { Param::masterTone, "+3.0 dB", 0.5f },
    { Param::masterPan, "c", 0.0f },
    { Param::masterPan, "C", 0.0f },
    { Param::masterPan, "L150", -1.0f },
    { Param::masterPan, "R25", 0.25f },
    { Param::masterPan, "0.5", 0.5f },
    { Param::masterPan, "50", 1.0f },
    { Param::fltCutoff, "2.5 kHz", 2500.0f },
    { Param::fltCutoff, "2.5 KHZ", 2500.0f },
    { Param::fltCutoff, "2.5", 20.0f },
    { Param::ampDecay, "1.5 s", 1500.0f },
    { Param::ampDecay, "1.5", 5.0f },
    { Param::ampDecay, "300ms", 300.0f },
    { Param::oscATune, "2.6", 3.0f },
    { Param::fltReso, "50", 0.5f },
    { Param::fltReso, "50%", 0.5f },
    { Param::fltReso, "150", 1.0f },
    { Param::fltReso, "abc", 0.0f },
    { Param::seqLength, "7.4", 7.0f },
};
} // namespace

TEST (ParameterCatalogue, HasFortyNineParametersInCreationOrder)
{
    const auto& catalogue = vexolot::parameterCatalogue();
    // The catalogue has 49 rows. Adding a parameter means updating this count and the matching
    // counts below.
    ASSERT_EQ (catalogue.size(), 49u);
    EXPECT_STREQ (catalogue.front().id, "OSC_A_WAVE");
    EXPECT_STREQ (catalogue.back().id, "SEQ_CUT_DEPTH");
    EXPECT_STREQ (vexolot::idOf (Param::morph), "MORPH");
    EXPECT_STREQ (vexolot::idOf (Param::masterBypass), "MASTER_BYPASS");
}

TEST (ParameterCatalogue, ValueToText)
{
    for (const auto& c : textCases)
        EXPECT_EQ (vexolot::valueToText (vexolot::specOf (c.param), c.value), juce::String (c.text))
            << vexolot::idOf (c.param) << " at " << c.value;
}

TEST (ParameterCatalogue, TextToValueIsLegal)
{
    for (const auto& c : parseCases)
        EXPECT_NEAR (vexolot::textToValue (vexolot::specOf (c.param), c.text), c.value, 1.0e-5f)
            << vexolot::idOf (c.param) << " from \"" << c.text << "\"";
}

TEST (ParameterCatalogue, SkewPutsCentreAtMidTravel)
{
    for (const auto& row : vexolot::parameterCatalogue())
    {
        if (row.kind != vexolot::ParameterSpec::Kind::floating)
            continue;
        const auto range = vexolot::rangeOf (row);
        // A skewed float must put its centre value at half travel within 0.01 %. An unskewed one
        // must keep a skew of exactly 1.
        if (row.isSkewed())
            EXPECT_NEAR (range.convertFrom0to1 (0.5f), row.centre, row.centre * 1.0e-4f) << row.id;
        else
            EXPECT_FLOAT_EQ (range.skew, 1.0f) << row.id;
    }
    // Volume: -60..0 dB in the lower half, 0..12 dB in the upper half.
    EXPECT_GT (vexolot::rangeOf (vexolot::specOf (Param::masterVolume)).skew, 1.0f);
}

TEST (ParameterCatalogue, DefaultTableMatchesCatalogue)
{
    const auto& table = vexolot::defaultValueTable();
    EXPECT_EQ (table.size(), 49u);
    EXPECT_EQ (vexolot::defaultValueOf ("OSC_B_WAVE"), 1.0f);
    EXPECT_EQ (vexolot::defaultValueOf ("FLT_KEY_TRACK"), 1.0f);
    EXPECT_EQ (vexolot::defaultValueOf ("SEQ_RANGE"), 1.0f);
    EXPECT_EQ (vexolot::defaultValueOf ("SEQ_RATE"), 2.0f);
    EXPECT_EQ (vexolot::defaultValueOf ("MASTER_VOLUME"), -2.5f);
    EXPECT_EQ (vexolot::defaultValueOf ("LFO_SYNC"), 0.0f);
    // An unknown id yields an empty optional, not zero.
    EXPECT_FALSE (vexolot::defaultValueOf ("NOT_A_PARAMETER").has_value());
}

TEST (ParameterCatalogue, LayoutBuildsParametersWithTheirDefaultsAndTexts)
{
    vexolot::test::TestProcessor holder;

    const auto& params = holder.getParameters();
    ASSERT_EQ (params.size(), 49);
    for (int i = 0; i < params.size(); ++i)
    {
        const auto& row = vexolot::parameterCatalogue()[size_t (i)];
        // The processor's parameter list must follow catalogue order index for index, and every
        // entry must be a ranged parameter.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), juce::String (row.id));
        EXPECT_EQ (p->getName (100), juce::String (row.name));
        EXPECT_EQ (p->getVersionHint(), 1);
        // The default is compared after denormalising, with a 1e-3 tolerance for the round trip
        // through 0..1.
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), row.defaultValue, 1.0e-3f) << row.id;
    }

    auto* volume = holder.apvts.getParameter ("MASTER_VOLUME");
    // The bottom of the volume range must print '-inf dB' through the built parameter's own text
    // function, not only through valueToText.
    EXPECT_EQ (volume->getText (volume->convertTo0to1 (-60.0f), 0), "-inf dB");
    auto* wave = holder.apvts.getParameter ("OSC_A_WAVE");
    EXPECT_EQ (wave->getCurrentValueAsText(), "SAW");
}
