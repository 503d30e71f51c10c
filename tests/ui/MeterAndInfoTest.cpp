/*
 * Tests the VU meter's painting and held peak, the help language choice, the help table parsed
 * from JSON, and the info bar that shows help text. Meter tests build a fresh meter for each case,
 * feed it levels and sample pixels at rows worked out from the meter's height. Help tests parse
 * either the embedded help JSON or small inline documents and query texts by key. Info bar tests
 * set a help key, then read the shown text or sample the rendered pixels.
 */
#include "UiTestHelpers.h"

#include "ui/HelpTable.h"
#include "ui/InfoBar.h"
#include "ui/OrvaneTheme.h"
#include "ui/VuMeter.h"

#include "VexolotBinaryData.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vexolot::test;
using vexolot::ui::HelpLanguage;
using vexolot::ui::HelpTable;

namespace
{
const juce::Colour meterRed (0xffff4d4d);
const juce::Colour slotColour (0xff1b2229);

// The bar's top is y = 4 in both peakRow and the bottom-row sample, giving 202 - 8 = 194 px of
// travel.
constexpr int meterWidth = 28, meterHeight = 202;
constexpr float barHeight = meterHeight - 8.0f;

/** The first pixel row fully inside the 2 px peak line of a level. */
int peakRow (float level)
{
    // For example 0.91 gives 4 + 194 - 176.54 = 21.46, so row 22; 0.9 gives 23.4, so row 24; 0.5
    // gives row 101.
    return (int) std::ceil (4.0f + barHeight - barHeight * level);
}
} // namespace

TEST (VuMeterPainting, PeakLineTurnsRedAboveNinetyPercent)
{
    struct Case
    {
        float peak;
        juce::Colour colour;
    };

    // The red switch is strictly above 0.9: 0.9 itself stays lime, 0.91 turns red.
    for (const auto& c : { Case{ 0.9f, juce::Colour (OrvaneTheme::lime) }, Case{ 0.91f, meterRed }, Case{ 0.5f, juce::Colour (OrvaneTheme::lime) } })
    {
        vexolot::ui::VuMeter meter;
        meter.setSize (meterWidth, meterHeight);
        // After the second call the held peak has fallen only to 0.95, whose row (14) is far above
        // any sampled peak line, so it cannot cover the sample.
        meter.setLevels (1.0f, 1.0f, 0.0f, 0.0f); // lifts the held peak clear of the peak line
        meter.setLevels (c.peak, c.peak, 0.0f, 0.0f);

        const auto image = render (meter);
        const auto row = peakRow (c.peak);
        // x = 8 and x = 19 lie in the left and right channel halves of the 28 px meter.
        EXPECT_TRUE (isNear (image.getPixelAt (8, row), c.colour, 2)) << c.peak << " left";
        EXPECT_TRUE (isNear (image.getPixelAt (19, row), c.colour, 2)) << c.peak << " right";
    }
}

TEST (VuMeterPainting, RmsBarNeedsHalfAPixel)
{
    struct Case
    {
        float rms;
        bool bar;
    };

    // An RMS bar is rms × 194 px tall: 0.002 gives 0.39 px and draws nothing, while 0.01 gives
    // 1.94 px and fills the bottom row.
    for (const auto& c : { Case{ 0.002f, false }, Case{ 0.01f, true }, Case{ 0.5f, true } })
    {
        vexolot::ui::VuMeter meter;
        meter.setSize (meterWidth, meterHeight);
        meter.setLevels (0.0f, 0.0f, c.rms, c.rms);

        // The bottom row of the bar area is 4 + 194 - 1 = 197.
        const auto bottomRow = render (meter).getPixelAt (8, 4 + (int) barHeight - 1);
        EXPECT_EQ (isNear (bottomRow, slotColour, 2), !c.bar) << c.rms;
        EXPECT_EQ (isNear (bottomRow, juce::Colour (OrvaneTheme::accentBlue), 12), c.bar) << c.rms;
    }
}

TEST (VuMeterPainting, LevelsOutsideTheUnitRangeAreClamped)
{
    const auto renderLevels = [] (float peak, float rms)
    {
        vexolot::ui::VuMeter meter;
        meter.setSize (meterWidth, meterHeight);
        meter.setLevels (peak, peak, rms, rms);
        return render (meter);
    };

    // Levels above 1 render exactly as 1, and levels below 0 exactly as 0.
    EXPECT_TRUE (sameImage (renderLevels (1.2f, 1.2f), renderLevels (1.0f, 1.0f)));
    // A clamped peak of 1.2 lands on peakRow (1.0), which is y = 4, the bar's top.
    EXPECT_TRUE (isNear (renderLevels (1.2f, 0.0f).getPixelAt (8, 4), meterRed, 2)) << "a full-scale peak sits at the top";
    EXPECT_TRUE (sameImage (renderLevels (-0.5f, -0.5f), renderLevels (0.0f, 0.0f)));
}

TEST (VuMeterPainting, HeldPeakFallsByFivePercentPerUpdate)
{
    vexolot::ui::VuMeter meter;
    // Left falls from 0.8 to 0.1, so the held value decays to 0.8 × 0.95 = 0.76; right rises to
    // 0.5, above the decayed 0.38, and takes the new peak.
    meter.setLevels (0.8f, 0.4f, 0.0f, 0.0f);
    meter.setLevels (0.1f, 0.5f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ (meter.getHeldLeft(), 0.8f * 0.95f);
    EXPECT_FLOAT_EQ (meter.getHeldRight(), 0.5f);
}

//==============================================================================
TEST (HelpLanguageChoice, JapaneseOnlyForJaTags)
{
    struct Case
    {
        const char* displayLanguage;
        HelpLanguage expected;
    };

    // Surrounding spaces, letter case and an underscore in place of the hyphen still give
    // Japanese; "jap" and an empty tag give English.
    for (const auto& c : { Case{ "ja-JP", HelpLanguage::japanese }, Case{ " JA_jp ", HelpLanguage::japanese }, Case{ "ja", HelpLanguage::japanese },
                           Case{ "jap", HelpLanguage::english }, Case{ "en-US", HelpLanguage::english }, Case{ "", HelpLanguage::english } })
        EXPECT_EQ (vexolot::ui::helpLanguageFor (c.displayLanguage), c.expected) << c.displayLanguage;
}

TEST (HelpTableContents, EmbeddedTableHasAllKeysInBothLanguages)
{
    const auto json = juce::String::fromUTF8 (VexolotBinaryData::help_json, VexolotBinaryData::help_jsonSize);
    const HelpTable japanese (json, HelpLanguage::japanese), english (json, HelpLanguage::english);

    // Both languages hold the same 51 keys, as does the table fromEmbeddedJson builds.
    EXPECT_EQ (japanese.size(), 51u);
    EXPECT_EQ (english.size(), 51u);
    EXPECT_EQ (english.helpFor ("MORPH_SET_B"), "Save current sound as end B. Click while lit to clear.");
    EXPECT_EQ (japanese.helpFor ("MORPH_SET_B"), juce::String (juce::CharPointer_UTF8 ("今の音色を B 端として保存。点灯中はクリックで解除")));
    // An empty result here means SEQ_RANDOM has no text in English or, through the fallback, in
    // Japanese.
    EXPECT_EQ (english.helpFor ("SEQ_RANDOM"), "");
    EXPECT_EQ (HelpTable::fromEmbeddedJson().size(), 51u);
}

TEST (HelpTableContents, EmptyTextFallsBackToTheOtherLanguage)
{
    // A object-valued entries with an empty language fall back to the other language; C is a plain
    // string shared by both; A appears twice.
    const auto json = juce::String (juce::CharPointer_UTF8 (R"({"A": {"ja": "", "en": "Only English."},
                                                                 "B": {"ja": "日本語だけ", "en": ""},
                                                                 "C": "plain",
                                                                 "A": {"ja": "後", "en": "Later."}})"));
    const HelpTable japanese (json, HelpLanguage::japanese), english (json, HelpLanguage::english);

    // B has only Japanese text, so the English table returns it.
    EXPECT_EQ (english.helpFor ("B"), juce::String (juce::CharPointer_UTF8 ("日本語だけ")));
    EXPECT_EQ (japanese.helpFor ("C"), "plain");
    EXPECT_EQ (english.helpFor ("A"), "Later.") << "a later duplicate replaces an earlier one";

    // With only the first A, its empty Japanese text falls back to the English.
    EXPECT_EQ (HelpTable (R"({"A": {"ja": "", "en": "Only English."}})", HelpLanguage::japanese).helpFor ("A"), "Only English.");
    // A top level that is not an object, or text that does not parse, yields an empty table rather
    // than failing.
    EXPECT_EQ (HelpTable ("[1, 2]", HelpLanguage::english).size(), 0u);
    EXPECT_EQ (HelpTable ("not json", HelpLanguage::english).size(), 0u);
}

//==============================================================================
TEST (InfoBarText, KeysWithoutTextShowTheProductLine)
{
    const auto json = juce::String::fromUTF8 (VexolotBinaryData::help_json, VexolotBinaryData::help_jsonSize);
    InfoBar bar (HelpTable (json, HelpLanguage::english).makeProvider());
    bar.setSize (688, 32);
    const juce::String productLine ("VEXOLOT - Acid Bass Synthesizer");

    // With no key set the bar shows the product line.
    EXPECT_EQ (bar.getDisplayText(), productLine);

    bar.setHelpKey ("FLT_CUTOFF");
    EXPECT_EQ (bar.getDisplayText(), "Filter cutoff frequency. Lowering it makes the sound darker and muffled.");

    // Keys whose text is empty in both languages, unknown keys and the empty key all fall back to
    // the product line.
    for (const auto* key : { "SEQ_RANDOM", "SEQ_VIEW", "NO_SUCH_KEY", "" })
    {
        bar.setHelpKey (key);
        EXPECT_EQ (bar.getDisplayText(), productLine) << key;
    }

    // Both flags start true so the test sees them cleared by the call.
    bool self = true, children = true;
    bar.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children) << "clicks go through to the editor";
}

TEST (InfoBarText, PaintsTheMarkerAndText)
{
    OrvaneTheme::loadTypefaces();
    const auto json = juce::String::fromUTF8 (VexolotBinaryData::help_json, VexolotBinaryData::help_jsonSize);
    InfoBar bar (HelpTable (json, HelpLanguage::japanese).makeProvider());
    bar.setSize (688, 32);
    bar.setFont (OrvaneTheme::bodyFont (14.0f));
    bar.setHelpKey ("SEQ_KEY_MODE");

    const auto image = render (bar);
    // The marker is sampled at (14, 16), left of the text box that starts at x 32.
    EXPECT_TRUE (isNear (image.getPixelAt (14, 16), juce::Colour (0xffc5f536), 1));
    const juce::Rectangle<int> textBox (32, 4, 642, 24);
    EXPECT_GT (countPainted (image, textBox), 300);
    // Counts mostly opaque pixels away from the single text colour; the test expects none, so
    // every drawn text pixel is in that colour.
    const auto offColour = [] (juce::Colour c)
    { return c.getAlpha() > 128 && !isNear (c.withAlpha ((juce::uint8) 255), juce::Colour (0xff8a8888), 8); };
    EXPECT_EQ (countPixels (image, offColour, textBox), 0);
}
