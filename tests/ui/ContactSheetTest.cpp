// Renders every widget of the kit in its states into one image, contact-sheet.png next to the
// test program, for a person to look over after a change to the drawing code.

#include "UiTestHelpers.h"

#include "ui/HelpTable.h"
#include "ui/InfoBar.h"
#include "ui/OrvaneHardwareKnob.h"
#include "ui/OrvaneLedButton.h"
#include "ui/OrvaneLookAndFeel.h"
#include "ui/OrvaneSelectButton.h"
#include "ui/OrvaneSlider.h"
#include "ui/OrvaneTheme.h"
#include "ui/VuMeter.h"

#include "VexolotBinaryData.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vexolot::test;

namespace
{
/** A popup menu drawn item by item with the look-and-feel, since a real one needs a window. */
class PopupPreview : public juce::Component
{
public:
    // Keeps only a reference, so the look-and-feel must outlive the preview; in ContactSheet it is
    // declared before the owned widgets and so is destroyed after them.
    explicit PopupPreview (OrvaneLookAndFeel& lnf)
        : lookAndFeel (lnf)
    {
    }

    void paint (juce::Graphics& g) override
    {
        // The background covers the whole component, and items stack downward from y = 4.
        lookAndFeel.drawPopupMenuBackground (g, getWidth(), getHeight());

        struct Item
        {
            const char* text;
            bool separator, active, highlighted, ticked, subMenu;
        };

        // One item of each kind: ticked, highlighted, inactive, separator, submenu, and a name too
        // long for the 198-pixel row so that its cut shows.
        const Item items[] = { { "MINOR", false, true, false, true, false }, { "MAJOR", false, true, true, false, false }, { "DORIAN", false, false, false, false, false }, { "", true, true, false, false, false }, { "SCALES", false, true, false, false, true }, { "A VERY LONG ITEM NAME THAT IS CUT", false, true, false, false, false } };
        int y = 4;

        for (const auto& item : items)
        {
            int width = 0, height = 0;
            // The row height comes from the look-and-feel's ideal size for a standard height of
            // 20; the width it returns is not used.
            lookAndFeel.getIdealPopupMenuItemSize (item.text, item.separator, 20, width, height);
            // Each row is inset by one pixel on both sides and drawn with no shortcut text, icon
            // or text colour.
            lookAndFeel.drawPopupMenuItem (g, { 1, y, getWidth() - 2, height }, item.separator, item.active, item.highlighted, item.ticked, item.subMenu,
                                           item.text, {}, nullptr, nullptr);
            y += height;
        }
    }

private:
    OrvaneLookAndFeel& lookAndFeel;
};

class ContactSheet : public juce::Component
{
public:
    ContactSheet()
    {
        // Typefaces load before any widget is built, and the sheet's look-and-feel is set before
        // children are added so they draw with it.
        OrvaneTheme::loadTypefaces();
        setLookAndFeel (&lookAndFeel);
        setSize (1100, 1000);

        addKnobs();
        addSliders();
        addButtons();
        addMeters();
        addInfoBars();
        addStandardControls();
    }

    // Drops the sheet's pointer to lookAndFeel before that member is destroyed; the child widgets
    // in owned are destroyed earlier still, being declared after it.
    ~ContactSheet() override { setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override
    {
        // A vertical gradient fills the sheet, then each caption is drawn in its rectangle in the
        // small mono font.
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff232a33), 0.0f, juce::Colour (0xff151a20), (float) getHeight()));
        g.fillAll();
        g.setFont (OrvaneTheme::monoFont (11.0f));

        for (const auto& [area, text] : captions)
        {
            g.setColour (juce::Colour (OrvaneTheme::stone));
            g.drawText (text, area, juce::Justification::centred, true);
        }
    }

private:
    // Builds the widget from args, shows it as a child at bounds and keeps ownership in owned; its
    // caption box sits 2 pixels below, 10 pixels wider on each side and 14 high, so a knob at {20,
    // 20, 80, 80} gets {10, 102, 100, 14}. The reference is returned so callers can configure the
    // widget.
    template <typename ComponentType, typename... Args>
    ComponentType& add (juce::Rectangle<int> bounds, const juce::String& caption, Args&&... args)
    {
        auto component = std::make_unique<ComponentType> (std::forward<Args> (args)...);
        auto& ref = *component;
        addAndMakeVisible (ref);
        ref.setBounds (bounds);
        captions.emplace_back (juce::Rectangle<int> (bounds.getX() - 10, bounds.getBottom() + 2, bounds.getWidth() + 20, 14), caption);
        owned.push_back (std::move (component));
        return ref;
    }

    void addKnobs()
    {
        // percent shows 0.25 as "25%"; signedInt shows -12 as "-12", 12 as "+12" and 0 as "0".
        const auto percent = [] (double v)
        { return juce::String (juce::roundToInt (v * 100.0)) + "%"; };
        const auto signedInt = [] (double v)
        {
            const auto n = juce::roundToInt (v);
            return n == 0 ? juce::String ("0") : (n > 0 ? "+" : "") + juce::String (n);
        };

        struct KnobCase
        {
            const char* caption;
            double min, max, value;
            juce::uint32 arc;
            bool enabled, marker, formatter;
        };

        // Cases cover unipolar values, bipolar values, custom arc colours, a knob with arc colour
        // 0 and no formatter, a visible morph marker, and a disabled knob.
        const KnobCase cases[] = { { "0%", 0, 1, 0.0, OrvaneTheme::accentBlue, true, false, true },
                                   { "25%", 0, 1, 0.25, OrvaneTheme::accentBlue, true, false, true },
                                   { "100% amber", 0, 1, 1.0, OrvaneTheme::amber, true, false, true },
                                   { "bipolar -12", -24, 24, -12, OrvaneTheme::accentBlue, true, false, true },
                                   { "bipolar 0", -24, 24, 0, OrvaneTheme::accentBlue, true, false, true },
                                   { "bipolar min", -24, 24, -24, OrvaneTheme::lime, true, false, true },
                                   { "kind 2, plain", 0, 10, 2.96, 0, true, false, false },
                                   { "marker B", 0, 1, 0.3, OrvaneTheme::accentBlue, true, true, true },
                                   { "disabled", 0, 1, 0.7, OrvaneTheme::accentBlue, false, true, true } };

        int x = 20;

        for (const auto& c : cases)
        {
            // Knobs sit 100 pixels apart, nine of them spanning x = 20 to 900.
            auto& knob = add<OrvaneHardwareKnob> ({ x, 20, 80, 80 }, c.caption, 2, 0);
            knob.setRange (c.min, c.max);
            knob.setValue (c.value);
            knob.arcColour = juce::Colour (c.arc);
            knob.setEnabled (c.enabled);
            // Marker value and colour are set on every knob, but the marker is shown only where
            // the case asks.
            knob.morphMarkerVisible = c.marker;
            knob.morphMarkerValue = 0.8;
            knob.morphMarkerColour = juce::Colour (OrvaneTheme::pink);

            // Bipolar ranges get the signed format and others the percentage; wrapping one lambda
            // in std::function gives the two branches of the conditional a common type.
            if (c.formatter)
                knob.valueFormatter = c.min < 0 ? std::function<juce::String (double)> (signedInt) : percent;

            x += 100;
        }

        auto& small = add<OrvaneHardwareKnob> ({ 940, 44, 30, 30 }, "30px: none", 2, 0);
        small.setValue (0.5);
        auto& medium = add<OrvaneHardwareKnob> ({ 1000, 36, 48, 48 }, "48px", 2, 0);
        medium.setRange (0.0, 1.0);
        medium.setValue (0.6);
    }

    void addSliders()
    {
        int x = 20;

        // Four violet sliders 180 pixels apart, then a plain juce::Slider drawn only by the
        // look-and-feel.
        for (const auto value : { 0.0, 0.35, 0.5, 1.0 })
        {
            auto& slider = add<OrvaneSlider> ({ x, 130, 150, 28 }, "morph " + juce::String (value), juce::Colour (OrvaneTheme::violet));
            slider.setSliderStyle (juce::Slider::LinearHorizontal);
            slider.setRange (0.0, 1.0);
            slider.setValue (value);
            x += 180;
        }

        auto& plain = add<juce::Slider> ({ x, 130, 150, 28 }, "plain slider (L&F)");
        plain.setSliderStyle (juce::Slider::LinearHorizontal);
        // With no text box only the track and thumb are drawn.
        plain.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        plain.setValue (4.0);
    }

    void addButtons()
    {
        struct LedCase
        {
            const char* label;
            std::optional<juce::uint32> colour;
            bool on, enabled;
            juce::Button::ButtonState state;
        };

        // Covers the default colour off and on, custom colours, hover and press, disabled while
        // on, and hover while off.
        const LedCase leds[] = { { "SEQ ON", {}, false, true, juce::Button::buttonNormal },
                                 { "BYPASS", {}, true, true, juce::Button::buttonNormal },
                                 { "A", OrvaneTheme::violet, true, true, juce::Button::buttonNormal },
                                 { "B", OrvaneTheme::pink, true, true, juce::Button::buttonOver },
                                 { "SYNC", OrvaneTheme::accentBlue, true, true, juce::Button::buttonDown },
                                 { "SYNC", OrvaneTheme::accentBlue, true, false, juce::Button::buttonNormal },
                                 { "HOVER", {}, false, true, juce::Button::buttonOver } };
        int x = 20;

        for (const auto& c : leds)
        {
            // Buttons sit 130 pixels apart; the caption reads on, off or disabled from the case.
            auto& button = add<OrvaneLedButton> ({ x, 190, 110, 26 }, c.enabled ? (c.on ? "on" : "off") : "disabled", "led", c.label);
            if (c.colour.has_value())
                button.setLedColour (juce::Colour (*c.colour));
            button.setToggleState (c.on, juce::dontSendNotification);
            button.setEnabled (c.enabled);
            button.setState (c.state);
            x += 130;
        }

        struct RowCase
        {
            const char* caption;
            std::optional<juce::uint32> accent;
            int selected;
            bool enabled;
        };

        // Rows differ in accent, one has none, and the last is disabled while holding a selection.
        const RowCase rows[] = { { "accent blue", OrvaneTheme::accentBlue, 2, true },
                                 { "amber", OrvaneTheme::amber, 0, true },
                                 { "lime", OrvaneTheme::lime, 3, true },
                                 { "no accent", {}, 1, true },
                                 { "disabled, 2 selected", OrvaneTheme::amber, 2, false } };
        const juce::String labels[] = { "1/8", "1/16T", "LP24", juce::String (juce::CharPointer_UTF8 ("\xc2\xb1"
                                                                                                      "2")) };
        int y = 240;

        for (const auto& row : rows)
        {
            for (int i = 0; i < 4; ++i)
            {
                // Four buttons 56 pixels apart, with the caption only under the first; rows run 46
                // pixels apart from y = 240.
                auto& button = add<OrvaneSelectButton> ({ 20 + 56 * i, y, 52, 26 }, i == 0 ? row.caption : "", "select", labels[i]);
                if (row.accent.has_value())
                    button.setAccentColour (juce::Colour (*row.accent));
                button.setSelected (i == row.selected);
                button.setEnabled (row.enabled);
            }

            y += 46;
        }

        // Two wider buttons beside the rows show hover on a selected button and press on an
        // unselected one.
        auto& hover = add<OrvaneSelectButton> ({ 280, 240, 110, 26 }, "hover", "select", "RANDOM");
        hover.setAccentColour (juce::Colour (OrvaneTheme::lime));
        hover.setSelected (true);
        hover.setState (juce::Button::buttonOver);
        auto& pressed = add<OrvaneSelectButton> ({ 280, 286, 110, 26 }, "pressed", "select", "NOTE");
        pressed.setAccentColour (juce::Colour (OrvaneTheme::amber));
        pressed.setState (juce::Button::buttonDown);
    }

    void addMeters()
    {
        struct MeterCase
        {
            float peakL, peakR, rmsL, rmsR;
        };

        // From silence through rising levels to readings above 1.0.
        const MeterCase cases[] = { { 0, 0, 0, 0 }, { 0.3f, 0.25f, 0.2f, 0.15f }, { 0.7f, 0.6f, 0.5f, 0.45f }, { 0.9f, 0.91f, 0.75f, 0.8f }, { 1.2f, 1.0f, 1.0f, 1.2f } };
        int x = 440;

        for (const auto& c : cases)
        {
            // Each caption shows peakL to two decimals.
            auto& meter = add<vexolot::ui::VuMeter> ({ x, 240, 28, 202 }, juce::String (c.peakL, 2));
            // Each meter receives a high reading before its case's levels, so it draws what
            // follows a fall from near full scale rather than from silence.
            meter.setLevels (1.0f, 0.95f, 0.0f, 0.0f);
            meter.setLevels (c.peakL, c.peakR, c.rmsL, c.rmsR);
            x += 60;
        }
    }

    void addInfoBars()
    {
        // Both help tables read the same embedded JSON as UTF-8, each in its own language.
        const auto json = juce::String::fromUTF8 (VexolotBinaryData::help_json, VexolotBinaryData::help_jsonSize);
        const vexolot::ui::HelpTable english (json, vexolot::ui::HelpLanguage::english), japanese (json, vexolot::ui::HelpLanguage::japanese);

        struct BarCase
        {
            const vexolot::ui::HelpTable* table;
            const char* key;
        };

        // An empty key for the idle bar, then the same and other keys in both languages.
        const BarCase cases[] = { { &english, "" }, { &english, "SEQ_KEY_MODE" }, { &japanese, "SEQ_KEY_MODE" }, { &japanese, "OSC_A_WAVE" }, { &japanese, "SEQ_RANDOM" } };
        int y = 480;

        for (const auto& c : cases)
        {
            // Each bar takes a provider from its table; an empty key gets the caption "idle".
            auto& bar = add<InfoBar> ({ 20, y, 688, 32 }, juce::String (c.key).isEmpty() ? "idle" : c.key, c.table->makeProvider());
            bar.setFont (OrvaneTheme::bodyFont (14.0f));
            bar.setHelpKey (c.key);
            y += 52;
        }

        // A 300-pixel bar shows how the Japanese text is fitted into little width.
        auto& narrow = add<InfoBar> ({ 740, 480, 300, 32 }, "narrow, fitted", japanese.makeProvider());
        narrow.setFont (OrvaneTheme::bodyFont (14.0f));
        narrow.setHelpKey ("SEQ_KEY_MODE");
    }

    void addStandardControls()
    {
        const char* scales[] = { "MINOR", "MAJOR", "DORIAN", "PHRYGIAN" };
        int x = 20;

        for (const auto* caption : { "combo", "combo, amber" })
        {
            // Two combo boxes 180 pixels apart with the same four items, the first selected
            // without a notification.
            auto& box = add<juce::ComboBox> ({ x, 760, 160, 26 }, caption);
            for (int i = 0; i < 4; ++i)
                box.addItem (scales[i], i + 1);
            box.setSelectedId (1, juce::dontSendNotification);

            // Only the second box recolours its arrow and focused outline.
            if (juce::String (caption).contains ("amber"))
            {
                box.setColour (juce::ComboBox::arrowColourId, juce::Colour (OrvaneTheme::amber));
                box.setColour (juce::ComboBox::focusedOutlineColourId, juce::Colour (OrvaneTheme::amber));
            }

            x += 180;
        }

        struct ToggleCase
        {
            const char* text;
            int width;
            bool on, enabled;
            juce::Button::ButtonState state;
        };

        // Toggle states as for the LED buttons, plus one only 25 pixels wide.
        const ToggleCase toggles[] = { { "Toggle off", 110, false, true, juce::Button::buttonNormal },
                                       { "Toggle on", 110, true, true, juce::Button::buttonNormal },
                                       { "Hover", 110, false, true, juce::Button::buttonOver },
                                       { "Disabled on", 110, true, false, juce::Button::buttonNormal },
                                       { "Narrow", 25, true, true, juce::Button::buttonNormal } };

        for (const auto& c : toggles)
        {
            // x carries on after the combo boxes, and each toggle moves it by its width plus 20.
            auto& toggle = add<juce::ToggleButton> ({ x, 760, c.width, 28 }, c.text, c.text);
            toggle.setToggleState (c.on, juce::dontSendNotification);
            toggle.setEnabled (c.enabled);
            toggle.setState (c.state);
            x += c.width + 20;
        }

        // The popup preview shares the sheet's look-and-feel, 162 pixels tall to hold its six
        // items below the 4-pixel top.
        add<PopupPreview> ({ 20, 820, 200, 162 }, "popup menu", lookAndFeel);
    }

    OrvaneLookAndFeel lookAndFeel;
    std::vector<std::unique_ptr<juce::Component>> owned;
    std::vector<std::pair<juce::Rectangle<int>, juce::String>> captions;
};
} // namespace

TEST (ContactSheet, RendersEveryWidgetIntoOneImage)
{
    ContactSheet sheet;
    const auto image = render (sheet);

    // The image lands beside the test program so it is found after a run.
    const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("contact-sheet.png");
    // FileOutputStream appends to an existing file, so the old sheet is deleted first to keep its
    // bytes from trailing a new image.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk());
    juce::PNGImageFormat png;
    EXPECT_TRUE (png.writeImageToStream (image, stream));
}

TEST (ContactSheet, EveryWidgetPaintsAtTinySizes)
{
    // Each widget gets the look-and-feel and must paint at 0, 1, 5 and 12 pixels square; the
    // rendered image is at least one pixel wide, so size 0 gives width 1.
    OrvaneTheme::loadTypefaces();
    OrvaneLookAndFeel lnf;
    OrvaneHardwareKnob knob (2, 0);
    OrvaneSlider slider { juce::Colour (OrvaneTheme::violet) };
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    OrvaneLedButton led ("led", "SEQ ON");
    led.setToggleState (true, juce::dontSendNotification);
    OrvaneSelectButton select ("select", "RANDOM");
    select.setSelected (true);
    vexolot::ui::VuMeter meter;
    meter.setLevels (1.0f, 1.0f, 1.0f, 1.0f);
    // An empty JSON table, so the bar has no help text to show.
    InfoBar bar (vexolot::ui::HelpTable ("{}", vexolot::ui::HelpLanguage::english).makeProvider());
    juce::ComboBox box;
    box.addItem ("MINOR", 1);
    box.setSelectedId (1);
    juce::ToggleButton toggle ("SYNC");
    toggle.setToggleState (true, juce::dontSendNotification);

    for (auto* component : std::initializer_list<juce::Component*>{ &knob, &slider, &led, &select, &meter, &bar, &box, &toggle })
    {
        component->setLookAndFeel (&lnf);

        for (const auto size : { 0, 1, 5, 12 })
        {
            component->setSize (size, size);
            const auto image = render (*component);
            EXPECT_EQ (image.getWidth(), juce::jmax (1, size));
        }

        // The look-and-feel is detached before the next widget is tried.
        component->setLookAndFeel (nullptr);
    }
}
