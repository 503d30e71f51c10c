/*
 * Connects a row of select buttons to one parameter through a ParameterAttachment, which calls
 * showValue on every change, so the lit button follows the value; a click sets the value to the
 * button's index.
 */
#include "ChoiceButtonRow.h"

ChoiceButtonRow::ChoiceButtonRow (juce::RangedAudioParameter* parameter, const std::vector<OrvaneSelectButton*>& rowButtons, juce::Colour accent)
{
    for (auto* button : rowButtons)
    {
        button->setAccentColour (accent);
        buttons.emplace_back (button);
    }

    if (parameter == nullptr)
        return;

    attachment = std::make_unique<juce::ParameterAttachment> (*parameter, [this] (float value)
                                                              { showValue (value); });

    // Each click sets the parameter to that button's index as one complete gesture; i is captured
    // by value.
    for (size_t i = 0; i < rowButtons.size(); ++i)
        rowButtons[i]->onClick = [this, i]
        { attachment->setValueAsCompleteGesture ((float) i); };

    // Lights the button for the current value at once instead of waiting for a change.
    attachment->sendInitialUpdate();
}

ChoiceButtonRow::~ChoiceButtonRow()
{
    if (attachment == nullptr)
        return;

    for (auto& button : buttons)
        if (button != nullptr)
            button->onClick = nullptr;
}

void ChoiceButtonRow::showValue (float value)
{
    // SafePointer yields null for buttons already deleted, and the static overload skips those.
    std::vector<OrvaneSelectButton*> living;

    for (auto& button : buttons)
        living.push_back (button.getComponent());

    showValue (living, value);
}

void ChoiceButtonRow::showValue (const std::vector<OrvaneSelectButton*>& rowButtons, float value)
{
    // Rounding picks the nearest index: 1.6 lights button 2.
    const auto chosen = juce::roundToInt (value);

    for (size_t i = 0; i < rowButtons.size(); ++i)
        if (rowButtons[i] != nullptr)
            rowButtons[i]->setSelected ((int) i == chosen);
}
