/*
 * Tests the hardware knob's painting, value text and inline value editor, and the slider's fill.
 * Components are rendered to images, and the tests count pixels near chosen colours. Synthetic
 * mouse and key events are sent straight to the handlers, or through a window's peer when desktop
 * mouse listeners must see them. The editor tests open the text box with a built double-click and
 * close it with Return, Escape, a click elsewhere or finishEditing. They pump messages before
 * counting the parent's children, so removal of the box has run.
 */
#include "TestHelpers.h"
#include "UiTestHelpers.h"

#include "ui/OrvaneHardwareKnob.h"
#include "ui/OrvaneSlider.h"
#include "ui/OrvaneTheme.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vexolot::test;

namespace
{
// Colour the painting tests count to measure the value arc; assigning arcColour replaces it, which
// ArcColourAndMorphMarker checks.
const juce::Colour arcCyan (0xff36d6e7); // colour kind 2

// Builds a click-count-2 event at the component's centre with the component as both event and
// originating component, so mouseDoubleClick can be called directly without a window.
juce::MouseEvent doubleClickOn (juce::Component& component)
{
    const auto centre = component.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), centre, juce::ModifierKeys(), juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &component, &component, now, centre, now, 2, false };
}

/** Presses and releases the left button at a point of a window. */
void clickInWindow (juce::Component& window, juce::Point<float> position)
{
    // The window must already be on the desktop to have a peer; an ASSERT failure here returns
    // only from this helper, not from the calling test.
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto time = juce::Time::currentTimeMillis();
    // Left button down, then a release 20 ms later with no buttons held, both at the same point,
    // so the desktop's global mouse listeners see a full click.
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, juce::ModifierKeys(), juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, time + 20);
}
} // namespace

//==============================================================================
class HardwareKnobPainting : public testing::Test
{
protected:
    // Loaded once for the whole suite, before any knob paints text.
    static void SetUpTestSuite() { OrvaneTheme::loadTypefaces(); }

    HardwareKnobPainting()
    {
        // An 80 by 80 knob over 0 to 1; tests needing a bipolar range change it before setting
        // values.
        knob.setSize (80, 80);
        knob.setRange (0.0, 1.0);
    }

    // Renders anew on each call, so every count reflects the latest setValue or field change; the
    // empty default area is what the tests use for whole-image counts.
    int arcPixels (juce::Rectangle<int> area = {}) { return countColour (render (knob), arcCyan, area, 12); }

    OrvaneHardwareKnob knob{ 2, 0 };
};

// Puts the size cut-off between 30 and 32 px: one renders nothing, the other paints.
TEST_F (HardwareKnobPainting, KnobsUnder32PixelsDrawNothing)
{
    knob.setValue (0.5);
    knob.setSize (30, 30);
    EXPECT_EQ (countPainted (render (knob)), 0);

    knob.setSize (32, 32);
    EXPECT_GT (countPainted (render (knob)), 0);
}

TEST_F (HardwareKnobPainting, DisabledKnobShowsNoValueArcPointerOrText)
{
    knob.setValue (1.0);
    EXPECT_GT (arcPixels(), 200);

    // Even a visible morph marker must not paint on a disabled knob; only the disabled body colour
    // shows, over more than 1000 pixels.
    knob.setEnabled (false);
    knob.morphMarkerVisible = true;
    knob.morphMarkerValue = 0.5;
    const auto image = render (knob);
    EXPECT_EQ (countColour (image, arcCyan, {}, 40), 0);
    EXPECT_EQ (countColour (image, knob.style.pointerColour, {}, 40), 0);
    EXPECT_GT (countColour (image, knob.style.bodyDisabledColour, {}, 2), 1000);
}

TEST_F (HardwareKnobPainting, BipolarArcGrowsFromZero)
{
    // With a range of -1 to 1 the arc starts at zero, at twelve o'clock, so its side tells the
    // value's sign.
    knob.setRange (-1.0, 1.0);
    // Clear of the rounded cap at twelve o'clock, where the arc starts.
    const juce::Rectangle<int> leftHalf (0, 0, 36, 80), rightHalf (44, 0, 36, 80);

    knob.setValue (0.0);
    EXPECT_EQ (arcPixels(), 0);

    // Negative values grow the arc only to the left and positive only to the right; zero draws
    // none.
    knob.setValue (-1.0);
    EXPECT_GT (arcPixels (leftHalf), 150);
    EXPECT_EQ (arcPixels (rightHalf), 0);

    knob.setValue (1.0);
    EXPECT_EQ (arcPixels (leftHalf), 0);
    EXPECT_GT (arcPixels (rightHalf), 150);
}

TEST_F (HardwareKnobPainting, ArcColourAndMorphMarker)
{
    knob.setValue (0.0);
    EXPECT_EQ (arcPixels(), 0);

    // At the end of the sweep (four-thirty) the marker sits bottom right, in its own colour.
    knob.morphMarkerVisible = true;
    knob.morphMarkerValue = 1.0;
    knob.morphMarkerColour = juce::Colour (OrvaneTheme::pink);
    const juce::Rectangle<int> bottomRight (48, 48, 32, 32);
    EXPECT_GT (countColour (render (knob), juce::Colour (OrvaneTheme::pink), bottomRight), 20);

    // A custom arc colour with a transparent marker colour: no pixel near the default cyan may
    // remain, at tolerance 12.
    knob.arcColour = juce::Colour (OrvaneTheme::amber);
    knob.morphMarkerColour = juce::Colour (0x00000000);
    knob.setValue (0.5);
    const auto image = render (knob);
    EXPECT_EQ (countColour (image, arcCyan, {}, 12), 0);
    EXPECT_GT (countColour (image, juce::Colour (OrvaneTheme::amber), bottomRight), 20);
}

// Without a formatter the text has at most one decimal and drops a trailing zero: 2.96 gives "3",
// 2.94 "2.9", -12.34 "-12.3", and -0.02 gives "0" with no minus sign.
TEST (OrvaneKnobText, FormatterOrPlainNumber)
{
    OrvaneHardwareKnob knob (2, 0);

    struct Case
    {
        double value;
        const char* text;
    };

    for (const auto& c : { Case{ 2.96, "3" }, Case{ 2.94, "2.9" }, Case{ -0.02, "0" }, Case{ 440.0, "440" }, Case{ -12.34, "-12.3" } })
        EXPECT_EQ (knob.getValueText (c.value), c.text) << c.value;

    // Once set, the formatter decides the text (0.5 gives 50 then "%"), while the static
    // plainNumberText still gives "0.5".
    knob.valueFormatter = [] (double v)
    { return juce::String (juce::roundToInt (v * 100.0)) + "%"; };
    EXPECT_EQ (knob.getValueText (0.5), "50%");
    EXPECT_EQ (OrvaneKnob::plainNumberText (0.5), "0.5");
}

//==============================================================================
class InlineValueEditor : public testing::Test
{
protected:
    InlineValueEditor()
    {
        // The knob sits at (100, 60), 80 by 80, inside a 300 by 200 parent; the editor bound
        // checks depend on these numbers.
        parent.setSize (300, 200);
        parent.addAndMakeVisible (knob);
        knob.setBounds (100, 60, 80, 80);
        knob.setRange (10.0, 500.0);
        knob.setValue (120.0);
    }

    // Runs pending messages while knob and parent still exist, so work posted when an editor
    // closed does not outlive them.
    ~InlineValueEditor() override
    {
        pumpMessages();
    }

    // Returns the knob's open editor, or nullptr when the double-click opened none.
    juce::TextEditor* open()
    {
        knob.mouseDoubleClick (doubleClickOn (knob));
        return knob.getValueEditor();
    }

    // Messages are pumped after the key so the value and the parent's children are checked once
    // the key's effects have run.
    void press (juce::TextEditor& editor, int keyCode)
    {
        editor.keyPressed (juce::KeyPress (keyCode));
        pumpMessages();
    }

    juce::Component parent;
    OrvaneHardwareKnob knob{ 2, 0 };
};

TEST_F (InlineValueEditor, OpensWithThePlainValueCentredOnTheKnob)
{
    for (const auto& [value, text] : { std::pair{ 2.96, "3" }, std::pair{ 2.94, "2.9" } })
    {
        knob.setRange (0.0, 10.0);
        knob.setValue (value);
        auto* editor = open();
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getText(), text);
        EXPECT_EQ (editor->getParentComponent(), &parent);
        // The knob spans y 60 to 140, centre 100; a 20 px box centred there starts at y 90 and
        // keeps the knob's 80 px width and x.
        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (100, 90, 80, 20));
        EXPECT_EQ (editor->getHighlightedText(), text); // all selected, ready to be typed over
        // Closes the box before the loop reopens it for the next value.
        knob.finishEditing (false);
    }

    // A narrow knob still gets a 54 px wide box, centred on it.
    knob.setBounds (100, 60, 40, 40);
    ASSERT_NE (open(), nullptr);
    // The 40 px knob's centre is (120, 80): a 54 px wide box starts at 120 - 27 = 93, and a 20 px
    // tall one at 80 - 10 = 70.
    EXPECT_EQ (knob.getValueEditor()->getBounds(), juce::Rectangle<int> (93, 70, 54, 20));
    knob.finishEditing (false);
}

TEST_F (InlineValueEditor, ReturnAppliesTheLeadingNumberClampedToTheRange)
{
    struct Case
    {
        const char* typed;
        double expected;
    };

    // Only the leading number counts, after skipping leading spaces: "250 Hz" gives 250, 9999 is
    // clamped to the maximum 500, -20 to the minimum 10, and "fast" also ends at 10 rather than
    // the earlier 120.
    for (const auto& c : { Case{ "250 Hz", 250.0 }, Case{ "9999", 500.0 }, Case{ "-20", 10.0 }, Case{ "fast", 10.0 }, Case{ "  42.5", 42.5 } })
    {
        knob.setValue (120.0);
        auto* editor = open();
        ASSERT_NE (editor, nullptr);
        editor->setText (c.typed);
        press (*editor, juce::KeyPress::returnKey);

        EXPECT_DOUBLE_EQ (knob.getValue(), c.expected) << c.typed;
        EXPECT_FALSE (knob.isEditing());
        // One child left means only the knob; the text box has been removed from the parent.
        EXPECT_EQ (parent.getNumChildComponents(), 1) << "the text box must be gone";
    }
}

TEST_F (InlineValueEditor, EscapeLeavesTheValue)
{
    auto* editor = open();
    ASSERT_NE (editor, nullptr);
    // Typed text is thrown away on Escape, so the value stays at the fixture's 120.
    editor->setText ("300");
    press (*editor, juce::KeyPress::escapeKey);

    EXPECT_DOUBLE_EQ (knob.getValue(), 120.0);
    EXPECT_FALSE (knob.isEditing());
    EXPECT_EQ (parent.getNumChildComponents(), 1);
}

// A disabled knob, or an enabled knob in a disabled parent, gets no editor; a second double-click
// returns the same editor rather than a new one.
TEST_F (InlineValueEditor, OnlyAnEnabledKnobWithAnEnabledParentOpensOne)
{
    knob.setEnabled (false);
    EXPECT_EQ (open(), nullptr);

    knob.setEnabled (true);
    parent.setEnabled (false);
    EXPECT_EQ (open(), nullptr);

    parent.setEnabled (true);
    auto* first = open();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (open(), first) << "a second double-click keeps the open editor";
    knob.finishEditing (false);
}

TEST_F (InlineValueEditor, MouseDownOutsideTheTextBoxApplies)
{
    // The click helper needs a peer, so the parent is put on the desktop here and taken off at the
    // end.
    parent.addToDesktop (0);
    parent.setVisible (true);

    auto* editor = open();
    ASSERT_NE (editor, nullptr);
    editor->setText ("333");

    // The centre of the text box counts as inside it, so editing goes on.
    clickInWindow (parent, editor->getBounds().getCentre().toFloat());
    EXPECT_TRUE (knob.isEditing()) << "a click inside the text box keeps editing";

    // (10, 10) is outside both the knob and the box; that click ends editing and applies the typed
    // 333.
    clickInWindow (parent, { 10.0f, 10.0f });
    EXPECT_FALSE (knob.isEditing());
    EXPECT_DOUBLE_EQ (knob.getValue(), 333.0);

    parent.removeFromDesktop();
}

TEST (InlineValueEditorLifetime, DestroyingAnEditingKnobLeavesNoGlobalListener)
{
    juce::Component window;
    window.setSize (200, 200);
    window.addToDesktop (0);
    window.setVisible (true);

    // The knob lives in storage that is wiped after it is destroyed: a mouse listener left
    // registered on the desktop would then be called through zeroed memory and crash.
    alignas (OrvaneHardwareKnob) unsigned char storage[sizeof (OrvaneHardwareKnob)];
    // Placement new into local storage lets the test wipe the memory after destruction.
    auto* knob = new (storage) OrvaneHardwareKnob (2, 0);
    window.addAndMakeVisible (*knob);
    knob->setBounds (60, 60, 80, 80);
    knob->mouseDoubleClick (doubleClickOn (*knob));
    ASSERT_TRUE (knob->isEditing());

    // Destroyed while still editing; zeroing afterwards makes any stale pointer to the knob or its
    // listener read zeros.
    knob->~OrvaneHardwareKnob();
    std::memset (storage, 0, sizeof (storage));

    // No children left: the knob and its text box have both left the window.
    EXPECT_EQ (window.getNumChildComponents(), 0);
    // This click goes through the desktop's global listeners; a listener left registered by the
    // knob would be reached through the zeroed storage.
    clickInWindow (window, { 10.0f, 10.0f });
    pumpMessages();
    window.removeFromDesktop();
}

//==============================================================================
TEST (OrvaneSliderPainting, FillFollowsTheThumb)
{
    OrvaneSlider slider { juce::Colour (OrvaneTheme::violet) };
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setRange (0.0, 1.0);
    slider.setSize (150, 28);

    // Pixels count as violet-ish when blue exceeds 120 and is over 40 above green.
    const auto violetish = [] (juce::Colour c)
    { return c.getBlue() > 120 && c.getBlue() > c.getGreen() + 40; };
    // A 4 px strip across the middle of the 150 by 28 slider, 5 px in from each side, where the
    // fill is sampled.
    const juce::Rectangle<int> track (5, 12, 140, 4);

    slider.setValue (0.0);
    const auto empty = countPixels (render (slider), violetish, track);
    slider.setValue (0.5);
    const auto half = countPixels (render (slider), violetish, track);
    slider.setValue (1.0);
    const auto full = countPixels (render (slider), violetish, track);

    // An empty fill leaves under 20 matches, and each half of the range adds over 150 more.
    EXPECT_LT (empty, 20);
    EXPECT_GT (half, 150);
    EXPECT_GT (full, half + 150);

    // Painting at zero size must not throw.
    slider.setSize (0, 0);
    EXPECT_NO_THROW (render (slider));
}
