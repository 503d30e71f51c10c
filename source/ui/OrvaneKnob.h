#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** A rotary slider with a per-knob value text, a morph marker and an inline value editor that
    opens on double-click. OrvaneHardwareKnob gives it its look. */
class OrvaneKnob : public juce::Slider
{
public:
    /** Ends an open inline edit (applying it) when the mouse is pressed anywhere outside it. */
    class GlobalClickListener : public juce::MouseListener
    {
    public:
        /** Applies the edit unless the press landed inside the open text editor. */
        void mouseDown (const juce::MouseEvent& event) override;

        /** The knob whose edit is open, or null when idle. */
        OrvaneKnob* owner = nullptr;
        /** The open text editor, or null when idle. */
        juce::TextEditor* editor = nullptr;
    };

    /** colourKind picks the arc colour while arcColour is transparent; valueStyle the built-in value text. */
    OrvaneKnob (int colourKind, int valueStyle);
    ~OrvaneKnob() override;

    /** Opens the inline value editor. */
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    /** A plain rotary drawing; subclasses draw their own. */
    void paint (juce::Graphics& g) override;

    /** The colour of the value arc: arcColour, or the colour of colourKind while it is transparent. */
    juce::Colour getArcColour() const;
    /** The text shown for a value: the formatter's, or the built-in style's. */
    juce::String getValueText (double value) const;
    /** The value as a plain number: an integer within 0.05 of one, else one decimal. */
    static juce::String plainNumberText (double value);

    /** True while the inline value editor is open. */
    bool isEditing() const noexcept { return editing; }
    /** The open inline value editor, or null. */
    juce::TextEditor* getValueEditor() const noexcept { return valueEditor.get(); }
    /** Closes the inline value editor, setting the typed value when apply is true. */
    void finishEditing (bool apply);

    /** Fallback arc colour kind (2 gives 0xff36d6e7). */
    const int colourKind;
    /** Built-in value text style used without a formatter (0: plain number). */
    const int valueStyle;
    /** Value-arc colour; transparent means colourKind decides. */
    juce::Colour arcColour{ 0x00000000 };
    /** Text shown for a value; empty means the built-in style. */
    std::function<juce::String (double)> valueFormatter;
    /** Whether the morph marker is drawn. */
    bool morphMarkerVisible = false;
    /** Parameter value at which the morph marker sits. */
    double morphMarkerValue = 0.0;
    /** Marker colour; transparent means the value arc's colour. */
    juce::Colour morphMarkerColour{ 0x00000000 };

    /** Start of the 270 degree sweep (seven-thirty), clockwise from twelve o'clock. */
    static constexpr float startAngle = 1.25f * juce::MathConstants<float>::pi;
    /** End of the sweep (four-thirty). */
    static constexpr float endAngle = 2.75f * juce::MathConstants<float>::pi;

private:
    bool editing = false;
    std::unique_ptr<juce::TextEditor> valueEditor;
    GlobalClickListener clickListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneKnob)
};
