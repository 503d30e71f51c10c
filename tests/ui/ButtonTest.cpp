/*
 * Tests ChoiceButtonRow, which ties a numeric parameter to a row of OrvaneSelectButtons, and the
 * painting of OrvaneSelectButton and OrvaneLedButton. The fixture builds a 0..10 float parameter
 * with default 1, registered with a ParameterHost, plus four select buttons; the row lights the
 * button whose index equals the rounded value and turns a click into a parameter change. Painting
 * tests render a button to an image and compare pixels or whole images across states.
 */
#include "TestHelpers.h"
#include "UiTestHelpers.h"

#include "ui/ChoiceButtonRow.h"
#include "ui/OrvaneLedButton.h"
#include "ui/OrvaneSelectButton.h"
#include "ui/OrvaneTheme.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace vexolot::test;

namespace
{
class ChoiceRowFixture : public testing::Test
{
protected:
    // The buttons are owned here and passed to the row as raw pointers, so a test can destroy them
    // while the row lives.
    ChoiceRowFixture()
    {
        // A float range lets the tests set values between choices and beyond the row.
        host.addParameter (parameter = new juce::AudioParameterFloat ("SEQ_RATE", "Rate", 0.0f, 10.0f, 1.0f));

        for (int i = 0; i < 4; ++i)
        {
            owned.push_back (std::make_unique<OrvaneSelectButton> ("btn" + juce::String (i), juce::String (i)));
            buttons.push_back (owned.back().get());
        }
    }

    // Converts a plain value to the 0..1 range and notifies listeners the way a host change would.
    void setParameter (float value) { parameter->setValueNotifyingHost (parameter->convertTo0to1 (value)); }

    // Returns the index of the one lit button, or nothing if none is lit, and fails the test if
    // two are.
    std::optional<int> selectedIndex() const
    {
        std::optional<int> found;

        for (int i = 0; i < (int) buttons.size(); ++i)
            if (buttons[(size_t) i]->isSelected())
            {
                EXPECT_FALSE (found.has_value()) << "more than one button lit";
                found = i;
            }

        return found;
    }

    ParameterHost host;
    juce::AudioParameterFloat* parameter = nullptr;
    std::vector<std::unique_ptr<OrvaneSelectButton>> owned;
    std::vector<OrvaneSelectButton*> buttons;
};
} // namespace

TEST_F (ChoiceRowFixture, LightsTheButtonOfTheRoundedValue)
{
    ChoiceButtonRow row (parameter, buttons, juce::Colour (OrvaneTheme::amber));
    EXPECT_EQ (selectedIndex(), 1) << "the current value shows at once";

    struct Case
    {
        float value;
        std::optional<int> selected;
    };

    // 2.4 rounds to 2 and 2.6 to 3; 3.6 rounds to 4 and 7 stays 7, both past the last index 3, so
    // nothing lights.
    for (const auto& c : { Case{ 2.4f, 2 }, Case{ 2.6f, 3 }, Case{ 0.0f, 0 }, Case{ 3.6f, std::nullopt }, Case{ 7.0f, std::nullopt } })
    {
        setParameter (c.value);
        EXPECT_EQ (selectedIndex(), c.selected) << c.value;
    }

    // The row gives every button its accent colour.
    for (auto* button : buttons)
        EXPECT_EQ (button->accentColour, juce::Colour (OrvaneTheme::amber));
}

TEST_F (ChoiceRowFixture, ClickSetsTheParameterAsOneGesture)
{
    struct GestureCounter : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }
        int begins = 0, ends = 0;
    } gestures;

    parameter->addListener (&gestures);
    ChoiceButtonRow row (parameter, buttons, juce::Colour (OrvaneTheme::accentBlue));

    // One click must set 3.0 inside exactly one begin/end gesture pair.
    buttons[3]->triggerClick();
    pumpMessages();
    EXPECT_FLOAT_EQ (parameter->get(), 3.0f);
    EXPECT_EQ (selectedIndex(), 3);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);

    // Clicking the button that is already lit starts no new gesture.
    buttons[3]->triggerClick();
    pumpMessages();
    EXPECT_EQ (gestures.begins, 1) << "the selected button changes nothing";

    parameter->removeListener (&gestures);
}

TEST_F (ChoiceRowFixture, WithoutAParameterTheRowIsInert)
{
    // With no parameter the row reports itself detached, lights nothing, and a click leaves the
    // fixture's parameter at its default 1.
    ChoiceButtonRow row (nullptr, buttons, juce::Colour (OrvaneTheme::lime));
    EXPECT_FALSE (row.isAttached());
    EXPECT_EQ (selectedIndex(), std::nullopt);

    buttons[2]->triggerClick();
    pumpMessages();
    EXPECT_EQ (selectedIndex(), std::nullopt);
    EXPECT_FLOAT_EQ (parameter->get(), 1.0f);
}

TEST_F (ChoiceRowFixture, RowAndButtonsMayGoInEitherOrder)
{
    {
        // Destroying the row must clear the buttons' click handlers.
        ChoiceButtonRow row (parameter, buttons, juce::Colour (OrvaneTheme::amber));
    }
    EXPECT_EQ (buttons[0]->onClick, nullptr) << "no click may reach a destroyed row";

    auto row = std::make_unique<ChoiceButtonRow> (parameter, buttons, juce::Colour (OrvaneTheme::amber));
    // Here the buttons go first; the later value change and the row's destruction must not reach
    // them.
    owned.clear();
    buttons.clear();
    setParameter (2.0f);
    row.reset();
}

//==============================================================================
namespace
{
juce::Image renderButton (juce::Button& button, juce::Button::ButtonState state = juce::Button::buttonNormal)
{
    // The state is set before rendering so that hover and press are drawn without a mouse.
    button.setState (state);
    return render (button);
}
} // namespace

TEST (SelectButtonPainting, LitOnlyWhenEnabledAndDeadToHoverWhenDisabled)
{
    OrvaneSelectButton button ("btnDistType1", "OD");
    button.setSize (46, 26);
    button.setAccentColour (juce::Colour (OrvaneTheme::lime));

    button.setSelected (true);
    const auto lit = renderButton (button);
    button.setSelected (false);
    const auto idle = renderButton (button);
    // Selection and hover must each change an enabled button's image.
    EXPECT_FALSE (sameImage (lit, idle));
    EXPECT_FALSE (sameImage (renderButton (button, juce::Button::buttonOver), idle)) << "hover brightens an enabled button";

    // Once disabled, selection, hover and press all draw the same image as the disabled idle
    // button.
    button.setEnabled (false);
    const auto disabledIdle = renderButton (button);
    button.setSelected (true);
    EXPECT_TRUE (sameImage (renderButton (button), disabledIdle));
    EXPECT_TRUE (sameImage (renderButton (button, juce::Button::buttonOver), disabledIdle));
    EXPECT_TRUE (sameImage (renderButton (button, juce::Button::buttonDown), disabledIdle));

    // The label dims: nothing is brighter than the disabled text colour, while an enabled label is.
    const auto brighterThanDisabledText = [] (juce::Colour c)
    { return c.getAlpha() > 0 && c.getBrightness() > juce::Colour (0xff5d6570).getBrightness() + 0.02f; };
    EXPECT_EQ (countPixels (disabledIdle, brighterThanDisabledText), 0);
    EXPECT_GT (countPixels (idle, brighterThanDisabledText), 5);
}

TEST (LedButtonPainting, LightsLimeWithAGreenishBodyByDefault)
{
    OrvaneLedButton button ("btnSeqOn", "SEQ ON");
    button.setSize (110, 26);
    // The LED is sampled near the left edge at mid height and the body near the right edge.
    const juce::Point<int> led (12, 13), body (100, 13);

    const auto off = renderButton (button);
    // Unlit, the LED shows a dark colour within 2 per channel.
    EXPECT_TRUE (isNear (off.getPixelAt (led.x, led.y), juce::Colour (0xff1b2026), 2));

    button.setToggleState (true, juce::dontSendNotification);
    const auto on = renderButton (button);
    EXPECT_TRUE (isNear (on.getPixelAt (led.x, led.y), juce::Colour (OrvaneTheme::lime), 2));
    const auto bodyColour = on.getPixelAt (body.x, body.y);
    EXPECT_GT (bodyColour.getGreen(), bodyColour.getRed());
    EXPECT_GT (bodyColour.getGreen(), bodyColour.getBlue());

    button.setLedColour (juce::Colour (OrvaneTheme::violet));
    EXPECT_TRUE (isNear (renderButton (button).getPixelAt (led.x, led.y), juce::Colour (OrvaneTheme::violet), 2));

    // Disabled with the toggle still on, the LED shows the unlit colour.
    button.setEnabled (false);
    EXPECT_TRUE (isNear (renderButton (button).getPixelAt (led.x, led.y), juce::Colour (0xff1b2026), 2)) << "disabled never lights";
}
