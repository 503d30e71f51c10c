/*
 * Implements the knob base: arc colour lookup, value text and an inline editor for typing a value.
 * A double-click creates the editor on the parent, wires its return, escape and focus-lost
 * callbacks and registers a global click listener; finishEditing undoes this, applies the typed
 * value if asked and hands the editor to a holder released on a later message-loop pass. The
 * destructor closes any open edit without applying it.
 */
#include "OrvaneKnob.h"

#include "OrvaneTheme.h"

#include <array>
#include <cmath>

namespace
{
/** Arc colours by colour kind; a kind outside the table uses kind 2. */
constexpr std::array<juce::uint32, 6> kindColours{ OrvaneTheme::accentBlue, OrvaneTheme::amber, 0xff36d6e7,
                                                   OrvaneTheme::lime, OrvaneTheme::pink, OrvaneTheme::violet };

constexpr int editorMinimumWidth = 54;
constexpr int editorHeight = 20;

/** An editor being closed: kept, with the callbacks taken from it, until the message loop
    comes round, because closing usually happens inside one of those callbacks. */
struct RetiredEditor
{
    std::unique_ptr<juce::TextEditor> editor;
    std::array<std::function<void()>, 3> callbacks;
};

/** A text editor callback that still works, as a no-op, once the knob is gone. */
std::function<void()> finishEditingOf (OrvaneKnob& knob, bool apply)
{
    juce::Component::SafePointer<OrvaneKnob> safeKnob (&knob);

    return [safeKnob, apply]
    {
        if (safeKnob != nullptr)
            safeKnob->finishEditing (apply);
    };
}
} // namespace

//==============================================================================
void OrvaneKnob::GlobalClickListener::mouseDown (const juce::MouseEvent& event)
{
    if (owner == nullptr || editor == nullptr)
        return;

    // Walking up the parents makes presses on the editor's own children count as inside.
    for (auto* c = event.originalComponent; c != nullptr; c = c->getParentComponent())
        if (c == editor)
            return;

    owner->finishEditing (true);
}

//==============================================================================
OrvaneKnob::OrvaneKnob (int kind, int style)
    : colourKind (kind)
    , valueStyle (style)
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The final true stops dragging at the ends of the sweep instead of wrapping round the circle.
    setRotaryParameters (startAngle, endAngle, true);
}

OrvaneKnob::~OrvaneKnob()
{
    // Without this, the global listener would keep pointing at a destroyed knob and the editor
    // would stay on the parent.
    finishEditing (false);
}

juce::Colour OrvaneKnob::getArcColour() const
{
    if (arcColour.getAlpha() != 0)
        return arcColour;

    // Example: kind 7 or -1 falls outside the table and gives kind 2's 0xff36d6e7.
    const auto index = juce::isPositiveAndBelow (colourKind, (int) kindColours.size()) ? colourKind : 2;
    return juce::Colour (kindColours[(size_t) index]);
}

juce::String OrvaneKnob::plainNumberText (double value)
{
    const auto nearest = std::round (value);

    // Example: 2.96 prints "3", while 2.94 is 0.06 from 3 and prints "2.9".
    if (std::abs (value - nearest) <= 0.05)
        return juce::String (juce::roundToInt (nearest));

    return juce::String (value, 1);
}

juce::String OrvaneKnob::getValueText (double value) const
{
    if (valueFormatter != nullptr)
        return valueFormatter (value);

    return plainNumberText (value);
}

void OrvaneKnob::paint (juce::Graphics& g)
{
    juce::Slider::paint (g);

    g.setColour (findColour (juce::Slider::textBoxTextColourId));
    g.setFont (OrvaneTheme::monoFont (12.0f));
    g.drawText (getValueText (getValue()), getLocalBounds(), juce::Justification::centred, false);
}

//==============================================================================
void OrvaneKnob::mouseDoubleClick (const juce::MouseEvent&)
{
    auto* parent = getParentComponent();

    // A parent is required because the editor is added to it as a sibling of the knob, not as a
    // child.
    if (editing || !isEnabled() || parent == nullptr || !parent->isEnabled())
        return;

    valueEditor = std::make_unique<juce::TextEditor>();
    auto& editor = *valueEditor;

    editor.setFont (OrvaneTheme::detail::monoTypeface() != nullptr ? OrvaneTheme::monoFont (12.0f) : juce::Font (12.0f));
    editor.setJustification (juce::Justification::centred);
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff1e1e28));
    editor.setColour (juce::TextEditor::textColourId, juce::Colours::white.withAlpha (0.9f));
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff3a3a50));
    editor.setColour (juce::TextEditor::focusedOutlineColourId, getArcColour());
    editor.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xff3a3a50));
    // The editor starts with the plain number, not the formatted text, all selected so that typing
    // replaces it.
    editor.setText (plainNumberText (getValue()), false);
    editor.selectAll();

    const auto width = juce::jmax (getWidth(), editorMinimumWidth);
    // Centred on the knob in the parent's coordinates and at least 54 px wide; e.g. a 40 px knob
    // at x 100 gives x = 100 + 20 - 27 = 93.
    editor.setBounds (getX() + getWidth() / 2 - width / 2, getY() + getHeight() / 2 - editorHeight / 2, width, editorHeight);

    editor.onReturnKey = finishEditingOf (*this, true);
    editor.onFocusLost = finishEditingOf (*this, true);
    editor.onEscapeKey = finishEditingOf (*this, false);

    editing = true;
    parent->addAndMakeVisible (editor);

    if (editor.isShowing())
        editor.grabKeyboardFocus();

    clickListener.owner = this;
    clickListener.editor = &editor;
    juce::Desktop::getInstance().addGlobalMouseListener (&clickListener);
}

void OrvaneKnob::finishEditing (bool apply)
{
    // The flag makes later calls do nothing, e.g. a focus loss after the return key has already
    // closed the edit, or the destructor.
    if (!editing)
        return;

    editing = false;
    juce::Desktop::getInstance().removeGlobalMouseListener (&clickListener);
    clickListener.owner = nullptr;
    clickListener.editor = nullptr;

    auto retired = std::make_shared<RetiredEditor>();
    retired->editor = std::move (valueEditor);
    auto& editor = *retired->editor;
    // The callbacks are moved out and cleared before removal, so focus events during removal call
    // nothing, while the callback that is running now keeps its storage alive in the holder.
    retired->callbacks = { std::move (editor.onReturnKey), std::move (editor.onEscapeKey), std::move (editor.onFocusLost) };
    editor.onReturnKey = nullptr;
    editor.onEscapeKey = nullptr;
    editor.onFocusLost = nullptr;

    if (apply)
    {
        // Only the leading number counts, so "250 Hz" gives 250 and text without a number gives 0.
        const auto typed = editor.getText().getDoubleValue();
        // With asynchronous notification, value listeners run later on the message thread, not
        // inside the editor's key or focus handler.
        setValue (juce::jlimit (getMinimum(), getMaximum(), typed), juce::sendNotificationAsync);
    }

    if (auto* parent = editor.getParentComponent())
        parent->removeChildComponent (&editor);

    // The empty lambda only holds the holder; the editor and its callbacks are freed when it runs,
    // after the current callback has returned.
    juce::MessageManager::callAsync ([retired] {});
}
