/*
 * Checks the theme's four font accessors and the look and feel's drawing against real renders. A
 * suite fixture loads the embedded typefaces once. Tests then read, or briefly empty, the shared
 * typeface slots returned by the detail accessors, and rely on EmptiedSlot or loadTypefaces to put
 * them back so later tests see loaded faces. Drawing tests paint into transparent images with the
 * UiTestHelpers.h helpers and count pixels by alpha or colour, so a pixel counts as drawn only
 * when its alpha is nonzero.
 */
#include "UiTestHelpers.h"

#include "ui/HelpTable.h"
#include "ui/OrvaneLookAndFeel.h"
#include "ui/OrvaneTheme.h"

#include "VexolotBinaryData.h"

#include <gtest/gtest.h>

using namespace vexolot::test;

namespace
{
class ThemeFonts : public testing::Test
{
protected:
    // Runs once before the suite's first test. Every ThemeFonts test assumes all four slots hold
    // faces, and the releaser test reloads them so this still holds afterwards.
    static void SetUpTestSuite() { OrvaneTheme::loadTypefaces(); }
};

/** Puts a typeface slot aside for one test and restores it afterwards. */
struct EmptiedSlot
{
    // saved copies the pointer before the body clears the slot, so the face stays referenced while
    // the slot is empty.
    explicit EmptiedSlot (juce::Typeface::Ptr& s)
        : slot (s)
        , saved (s)
    {
        slot = nullptr;
    }
    // Restores the saved face on scope exit, so nested EmptiedSlots unwind in reverse order and
    // each slot ends as it began.
    ~EmptiedSlot() { slot = saved; }

    juce::Typeface::Ptr& slot;
    juce::Typeface::Ptr saved;
};
} // namespace

TEST_F (ThemeFonts, EveryAccessorUsesItsEmbeddedFaceWithATenPixelFloor)
{
    using namespace OrvaneTheme;

    struct Case
    {
        juce::Font (*accessor) (float);
        juce::Typeface::Ptr& slot;
        const char* family;
        const char* style;
    };

    const Case cases[] = { { bodyFont, detail::bodyTypeface(), "Noto Sans CJK JP", "Regular" },
                           { bodyBoldFont, detail::bodyBoldTypeface(), "Noto Sans CJK JP", "Bold" },
                           { monoFont, detail::monoTypeface(), "JetBrains Mono", "Regular" },
                           { monoBoldFont, detail::monoBoldTypeface(), "JetBrains Mono", "Bold" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.family + juce::String (" ") + c.style);
        // 6 is below the floor and comes back as 10; 14 is above it and passes through unchanged.
        EXPECT_FLOAT_EQ (c.accessor (6.0f).getHeight(), 10.0f);
        EXPECT_FLOAT_EQ (c.accessor (14.0f).getHeight(), 14.0f);

        // The embedded face itself, not an installed font of the same name.
        const auto font = c.accessor (12.0f);
        ASSERT_NE (c.slot, nullptr);
        EXPECT_EQ (font.getTypefacePtr(), c.slot);
        EXPECT_EQ (c.slot->getName(), c.family);
        EXPECT_EQ (c.slot->getStyle(), c.style);
        // Confirms that no extra kerning and no horizontal squeeze is applied on top of the face.
        EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.0f);
        EXPECT_FLOAT_EQ (font.getHorizontalScale(), 1.0f);
    }
}

TEST_F (ThemeFonts, MissingTypefacesFallBackInOrder)
{
    using namespace OrvaneTheme;

    {
        EmptiedSlot boldMono (detail::monoBoldTypeface());
        EXPECT_EQ (monoBoldFont (12.0f).getTypefaceName(), "JetBrains Mono");
        EXPECT_TRUE (monoBoldFont (12.0f).isBold());

        // With both mono slots empty, the name still reads JetBrains Mono and the 10 pixel floor
        // still holds. The body fallback below ends at the default sans-serif name instead.
        EmptiedSlot mono (detail::monoTypeface());
        EXPECT_EQ (monoFont (6.0f).getTypefaceName(), "JetBrains Mono");
        EXPECT_FLOAT_EQ (monoFont (6.0f).getHeight(), 10.0f);
        EXPECT_TRUE (monoBoldFont (12.0f).isBold());
    }
    {
        EmptiedSlot boldBody (detail::bodyBoldTypeface());
        EXPECT_EQ (bodyBoldFont (12.0f).getTypefaceName(), "Noto Sans CJK JP");
        EXPECT_TRUE (bodyBoldFont (12.0f).isBold());

        // Emptying the regular body face as well sends bodyFont to the platform sans-serif.
        // bodyBoldFont still keeps its bold flag and the floor, so a height of 3 becomes 10.
        EmptiedSlot body (detail::bodyTypeface());
        EXPECT_EQ (bodyFont (12.0f).getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
        EXPECT_FALSE (bodyFont (12.0f).isBold());
        EXPECT_TRUE (bodyBoldFont (12.0f).isBold());
        EXPECT_FLOAT_EQ (bodyBoldFont (3.0f).getHeight(), 10.0f);
    }

    // Both scopes have closed, so the slots are restored and bodyFont again names the embedded
    // family.
    EXPECT_EQ (bodyFont (12.0f).getTypefaceName(), "Noto Sans CJK JP");
}

TEST_F (ThemeFonts, ReleaserFreesEveryTypefaceAndLoadingRestoresThem)
{
    using namespace OrvaneTheme;
    // This local reference keeps the face alive past the release, which lets the count below show
    // that the slot dropped its share.
    const juce::Typeface::Ptr body = detail::bodyTypeface();

    {
        // Only construction and destruction happen here; the destructor is what empties the slots.
        detail::TypefaceReleaser releaser;
    }

    for (auto* slot : { &detail::bodyTypeface(), &detail::bodyBoldTypeface(), &detail::monoTypeface(), &detail::monoBoldTypeface() })
        EXPECT_EQ (*slot, nullptr);

    EXPECT_EQ (body->getReferenceCount(), 1) << "the slot let go of its typeface";

    // Reloading before the test ends leaves the slots filled for the remaining ThemeFonts tests.
    loadTypefaces();
    EXPECT_NE (detail::bodyTypeface(), nullptr);
    EXPECT_NE (detail::bodyTypeface(), body) << "each load creates fresh typefaces";
    EXPECT_EQ (bodyFont (12.0f).getTypefacePtr(), detail::bodyTypeface());
}

TEST_F (ThemeFonts, JapaneseFacesHoldEveryCharacterOfTheHelpTexts)
{
    // Joins the Japanese and English strings of every top-level help entry into one string so it
    // can be walked character by character.
    const auto json = juce::JSON::parse (juce::String::fromUTF8 (VexolotBinaryData::help_json, VexolotBinaryData::help_jsonSize));
    juce::String allText;

    for (const auto& entry : json.getDynamicObject()->getProperties())
        allText << entry.value["ja"].toString() << entry.value["en"].toString();

    for (auto* accessor : { OrvaneTheme::bodyFont, OrvaneTheme::bodyBoldFont })
    {
        auto typeface = accessor (14.0f).getTypefacePtr();
        juce::Path missing; // what the face draws for a character it does not have
        typeface->getOutlineForGlyph (0xe000, missing);

        for (auto p = allText.getCharPointer(); !p.isEmpty(); ++p)
        {
            // Whitespace has no outline to compare against, so it is skipped rather than reported.
            if (juce::CharacterFunctions::isWhitespace (*p))
                continue;

            juce::Path glyph;
            typeface->getOutlineForGlyph ((int) *p, glyph);
            // A character with no glyph would give the same outline as the reference and fail
            // here, naming its code point.
            EXPECT_FALSE (glyph == missing) << "no glyph for U+" << juce::String::toHexString ((int) *p);
        }
    }
}

//==============================================================================
TEST (OrvaneLookAndFeel, PopupItemsAreAtLeast24HighAndSeparators50By9)
{
    OrvaneLookAndFeel lnf;

    struct Case
    {
        bool separator;
        int standardHeight, width, height;
    };

    const auto textWidth = juce::roundToInt (std::ceil (OrvaneTheme::monoFont (12.0f).getStringWidthFloat ("MINOR")));
    // Items are text width plus 38 wide and max(standardHeight, 24) high, so 20 and 0 give 24 and
    // 30 gives 30. A separator ignores the text and the standard height and is 50 by 9.
    const Case cases[] = { { false, 20, textWidth + 38, 24 }, { false, 30, textWidth + 38, 30 }, { false, 0, textWidth + 38, 24 }, { true, 30, 50, 9 } };

    for (const auto& c : cases)
    {
        int width = 0, height = 0;
        lnf.getIdealPopupMenuItemSize ("MINOR", c.separator, c.standardHeight, width, height);
        EXPECT_EQ (width, c.width) << c.standardHeight;
        EXPECT_EQ (height, c.height) << c.standardHeight;
    }
}

TEST (OrvaneLookAndFeel, SeparatorItemShowsOnlyItsLine)
{
    OrvaneLookAndFeel lnf;
    const auto image = render (50, 9, [&] (juce::Graphics& g)
                               { lnf.drawPopupMenuItem (g, { 0, 0, 50, 9 }, true, true, true, true, true, "hidden", {}, nullptr, nullptr); });

    // The line rectangle holds 34 * 2 = 68 pixels, and more than 30 of them must be painted. Equal
    // totals show that nothing, the text included, is drawn outside it.
    const juce::Rectangle<int> line (8, 4, 34, 2);
    EXPECT_GT (countPainted (image, line), 30);
    EXPECT_EQ (countPainted (image), countPainted (image, line));
}

TEST (OrvaneLookAndFeel, ComboBoxWithoutAreaDrawsNothing)
{
    OrvaneLookAndFeel lnf;
    juce::ComboBox box;
    box.setLookAndFeel (&lnf);

    // A zero width and a zero height must each leave the image empty.
    for (const auto& size : { juce::Point<int> (0, 26), juce::Point<int> (160, 0) })
    {
        const auto image = render (40, 40, [&] (juce::Graphics& g)
                                   { lnf.drawComboBox (g, size.x, size.y, false, 0, 0, 0, 0, box); });
        EXPECT_EQ (countPainted (image), 0);
    }

    const auto image = render (160, 26, [&] (juce::Graphics& g)
                               { lnf.drawComboBox (g, 160, 26, false, 0, 0, 0, 0, box); });
    // A 160 by 26 box has 4160 pixels, so more than 3000 in comboFill means the fill covers most
    // of it.
    EXPECT_GT (countColour (image, juce::Colour (OrvaneTheme::comboFill)), 3000);
    box.setLookAndFeel (nullptr);
}

TEST (OrvaneLookAndFeel, ToggleTextNeedsRoomBesideTheLed)
{
    OrvaneLookAndFeel lnf;

    // Each render gets a fresh button and detaches the look and feel before the button goes away.
    const auto renderToggle = [&] (int width, const juce::String& text)
    {
        juce::ToggleButton button (text);
        button.setLookAndFeel (&lnf);
        button.setSize (width, 20);
        auto image = render (button);
        button.setLookAndFeel (nullptr);
        return image;
    };

    // With the smallest LED the text needs width - 1 > 24.
    EXPECT_TRUE (sameImage (renderToggle (25, "SYNC"), renderToggle (25, {})));
    // At 80 pixels the text has room, so the two images differ.
    EXPECT_FALSE (sameImage (renderToggle (80, "SYNC"), renderToggle (80, {})));
}

TEST (OrvaneLookAndFeel, DisabledToggleThatIsOnShowsOnlyAMutedRing)
{
    OrvaneLookAndFeel lnf;
    juce::ToggleButton button ("SYNC");
    button.setLookAndFeel (&lnf);
    button.setSize (90, 28);
    button.setToggleState (true, juce::dontSendNotification);

    // LED: d = 27 * 0.28 = 7.56, centred at (10.28, 14).
    const auto enabled = render (button);
    // A tolerance of 10 per channel allows for anti-aliasing at the LED centre.
    EXPECT_TRUE (isNear (enabled.getPixelAt (10, 14), juce::Colour (OrvaneTheme::accentBlue), 10));

    // Only the enabled state changes between the two renders, so any difference comes from the
    // disabled drawing path.
    button.setEnabled (false);
    const auto disabled = render (button);
    const auto ledCentre = disabled.getPixelAt (10, 14);
    EXPECT_LT (ledCentre.getAlpha(), 0x30); // only the faint box fill, no dot and no glow
    // No pixel within 40 of accentBlue on any channel shows that a disabled on state is not drawn
    // in the accent colour.
    EXPECT_EQ (countColour (disabled, juce::Colour (OrvaneTheme::accentBlue), {}, 40), 0);
    EXPECT_GT (countColour (disabled, juce::Colour (OrvaneTheme::textMuted), {}, 10), 100); // outline and text

    button.setLookAndFeel (nullptr);
}
