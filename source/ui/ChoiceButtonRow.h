#pragma once

#include "OrvaneSelectButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

/** Ties a row of select buttons to a choice parameter: button i is lit exactly when the value
    rounds to i, and clicking it sets the value to i. The row follows every change of the
    parameter (clicks, presets, morph, host), so it is a radio group by construction. */
class ChoiceButtonRow
{
public:
    /** Gives each button the accent colour; with a null parameter the row stays unselected and
        inert. The buttons must outlive the row or be destroyed before it; either is safe. */
    ChoiceButtonRow (juce::RangedAudioParameter* parameter, const std::vector<OrvaneSelectButton*>& buttons, juce::Colour accent);
    /** Detaches from the parameter and removes the click actions. */
    ~ChoiceButtonRow();

    /** Lights button i exactly when value rounds to i; a value outside the row lights none. */
    static void showValue (const std::vector<OrvaneSelectButton*>& buttons, float value);

    /** False when the row was built without a parameter. */
    bool isAttached() const noexcept { return attachment != nullptr; }

private:
    void showValue (float value);

    std::vector<juce::Component::SafePointer<OrvaneSelectButton>> buttons;
    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceButtonRow)
};
