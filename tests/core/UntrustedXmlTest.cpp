#include "core/UntrustedXml.h"
#include "FixtureFiles.h"
#include "core/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

using vexolot::xml::nestingWithin;

namespace
{
juce::String nested (const juce::String& open, int levels) { return juce::String::repeatedString (open, levels); }
} // namespace

TEST (UntrustedXml, CountsPlainNesting)
{
    EXPECT_TRUE (nestingWithin ("<a><b><c/></b></a>", 2));
    EXPECT_FALSE (nestingWithin ("<a><b><c></c></b></a>", 2));
    EXPECT_TRUE (nestingWithin ("<?xml version=\"1.0\"?><!-- a comment --><a><b/><b/><b/></a>", 1));
    EXPECT_TRUE (nestingWithin ("", 1));
}

// Markup-like text inside attribute values, text content, comments and CDATA neither opens nor
// closes a level; an attacker used these to hide real levels from the count.
TEST (UntrustedXml, MarkupInsideValuesDoesNotHideLevels)
{
    EXPECT_FALSE (nestingWithin ("<r>" + nested ("<a x=\"/>\">", 40), 32));
    EXPECT_FALSE (nestingWithin ("<r>" + nested ("<a x='</b>'>", 40), 32));
    EXPECT_FALSE (nestingWithin ("<r>" + nested ("<a>/>", 40), 32));
    EXPECT_FALSE (nestingWithin ("<r>" + nested ("<a><!-- </a> -->", 40), 32));
    EXPECT_FALSE (nestingWithin ("<r>" + nested ("<a><![CDATA[</a>]]>", 40), 32));
    EXPECT_FALSE (nestingWithin ("<r>" + nested ("<a><?pi </a> ?>", 40), 32));
    EXPECT_TRUE (nestingWithin ("<r>" + nested ("<a x=\"<b><c><d>\"/>", 40) + "</r>", 2));
}

// A state blob whose nesting hid behind "/>" inside attribute values (or in text) passed the old
// depth check and overflowed the stack of the XML reader: the processor crashed on load.
TEST (UntrustedXml, StateBlobsNestedBehindFakeClosersAreRefused)
{
    for (const auto* fixture : { "state/nesting-hidden-in-attributes.state.gz", "state/nesting-hidden-by-text.state.gz" })
    {
        const auto blob = vexolot::test::gunzipFixture (fixture);
        ASSERT_GT (blob.getSize(), 1000000u) << fixture;

        VexolotAudioProcessor processor;
        auto* cutoff = processor.getValueTreeState().getParameter ("FLT_CUTOFF");
        cutoff->setValueNotifyingHost (0.25f);

        processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));

        // Refused as a whole: the sound is untouched.
        EXPECT_FLOAT_EQ (cutoff->getValue(), 0.25f) << fixture;
    }
}

TEST (UntrustedXml, DecodesOnlyTextTheReaderCanWalk)
{
    const char valid[] = "<a x=\"\xc3\xa9\"/>";
    EXPECT_TRUE (vexolot::xml::decodeText (valid, sizeof (valid) - 1).has_value());

    const char truncatedSequence[] = "<a x=\"1\"/>\xff";
    EXPECT_FALSE (vexolot::xml::decodeText (truncatedSequence, sizeof (truncatedSequence) - 1).has_value());

    const char strayContinuation[] = "<a x=\"\x80\"/>";
    EXPECT_FALSE (vexolot::xml::decodeText (strayContinuation, sizeof (strayContinuation) - 1).has_value());

    // A byte-order mark is not part of the text.
    const char withBom[] = "\xef\xbb\xbf<a/>";
    const auto decoded = vexolot::xml::decodeText (withBom, sizeof (withBom) - 1);
    ASSERT_TRUE (decoded.has_value());
    EXPECT_EQ (*decoded, "<a/>");
}

// A state blob with invalid UTF-8 in an attribute name sent JUCE's XML reader into an endless loop
// (found by fuzz_state): the host hung while loading the project.
TEST (UntrustedXml, StateWithInvalidUtf8IsRefusedPromptly)
{
    juce::MemoryBlock blob;
    ASSERT_TRUE (vexolot::test::fixtureFile ("state/invalid-utf8-in-attribute-name.state").loadFileAsData (blob));

    VexolotAudioProcessor processor;
    auto* cutoff = processor.getValueTreeState().getParameter ("FLT_CUTOFF");
    cutoff->setValueNotifyingHost (0.25f);

    processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));

    EXPECT_FLOAT_EQ (cutoff->getValue(), 0.25f);
}

TEST (UntrustedXml, InstructionInsideTheTreeIsRefusedInsteadOfHanging)
{
    // A damaged preset file on which JUCE's reader never returns.
    const auto text = vexolot::test::fixtureFile ("presets/instruction-inside-tree.xml").loadFileAsString();
    ASSERT_TRUE (text.contains ("<Param id=\"<?xml"));
    EXPECT_FALSE (vexolot::xml::instructionsOnlyInProlog (text));
    EXPECT_EQ (vexolot::xml::parseWithinNesting (text, 32), nullptr);

    // The declaration at the top stays fine.
    const juce::String good = "<?xml version=\"1.0\"?>\n<VexolotPreset name=\"x\"><Param id=\"A\" value=\"1\"/></VexolotPreset>";
    EXPECT_TRUE (vexolot::xml::instructionsOnlyInProlog (good));
    EXPECT_NE (vexolot::xml::parseWithinNesting (good, 32), nullptr);
}
