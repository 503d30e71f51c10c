/*
 * Provides a LookAndFeel_V4 whose constructor maps theme colours onto the stock colour ids, and
 * whose overrides draw toggle buttons as rounded boxes with an LED, popup menus with a pill
 * highlight and dot tick, and combo boxes with a chevron that flips while open. The draw methods
 * read their colours back through findColour, so a colour a component sets on itself (as the
 * editor does for combo boxes) wins over these defaults. Item sizing uses the same font as item
 * drawing, so measured widths match drawn text. The slider override only adds a guard for an empty
 * area before the base drawing.
 */
#include "OrvaneLookAndFeel.h"

#include "OrvaneTheme.h"

using namespace OrvaneTheme;

namespace
{
// Shared by toggle buttons and combo boxes so both get the same corners.
constexpr float cornerRadius = 4.0f;

/** A two-segment chevron through three points. */
void strokeChevron (juce::Graphics& g, juce::Point<float> a, juce::Point<float> b, juce::Point<float> c, float thickness)
{
    juce::Path chevron;
    chevron.startNewSubPath (a);
    chevron.lineTo (b);
    chevron.lineTo (c);
    // Curved joints and rounded caps keep the chevron's point and ends soft at small sizes.
    g.strokePath (chevron, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

OrvaneLookAndFeel::OrvaneLookAndFeel()
{
    setColour (juce::Slider::thumbColourId, juce::Colour (accentBlue));
    setColour (juce::Slider::trackColourId, juce::Colour (trackFill));
    setColour (juce::Slider::backgroundColourId, juce::Colour (trackFill));
    setColour (juce::ToggleButton::tickColourId, juce::Colour (accentBlue));
    setColour (juce::ToggleButton::tickDisabledColourId, juce::Colour (textMuted));
    // Alpha zero gives buttons that use this id no filled background.
    setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    setColour (juce::TextButton::textColourOffId, juce::Colour (textMuted));
    setColour (juce::TextButton::textColourOnId, juce::Colour (accentBlue));
    setColour (juce::ComboBox::backgroundColourId, juce::Colour (comboFill));
    setColour (juce::ComboBox::outlineColourId, juce::Colour (separator));
    setColour (juce::ComboBox::textColourId, juce::Colour (textBright));
    setColour (juce::ComboBox::arrowColourId, juce::Colour (accentBlue));
    setColour (juce::ComboBox::focusedOutlineColourId, juce::Colour (accentBlue));
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (panelDeep));
    setColour (juce::PopupMenu::textColourId, juce::Colour (textBright));
    setColour (juce::PopupMenu::headerTextColourId, juce::Colour (textMuted));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (accentBlue).withAlpha (0.16f));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (accentBlue));
}

//==============================================================================
void OrvaneLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Nothing is drawn into an empty button, which also keeps the size sums below from going
    // negative.
    if (button.getWidth() <= 0 || button.getHeight() <= 0)
        return;

    const auto rw = (float) juce::jmax (button.getWidth() - 1, 0);
    const auto rh = (float) juce::jmax (button.getHeight() - 1, 0);
    const juce::Rectangle<float> box (0.5f, 0.5f, rw, rh);

    const auto enabled = button.isEnabled();
    const auto on = button.getToggleState();
    const auto down = shouldDrawButtonAsDown;
    // "lit" means hover or press, independent of the toggle state "on".
    const auto lit = shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown;
    const auto tick = button.findColour (enabled ? juce::ToggleButton::tickColourId : juce::ToggleButton::tickDisabledColourId);
    // Muted text unless the button has its own text colour set.
    const auto text = button.isColourSpecified (juce::ToggleButton::textColourId) ? button.findColour (juce::ToggleButton::textColourId)
                                                                                  : juce::Colour (textMuted);

    // A faint tick-coloured fill, stronger while pressed (20% alpha) than while merely on (12%).
    if (on || down)
    {
        g.setColour (tick.withAlpha (down ? 0.2f : 0.12f));
        g.fillRoundedRectangle (box, cornerRadius);
    }

    // On: full tick colour and a 1.4 px stroke; hover or press: 55% tick; otherwise the plain
    // outline colour at 1 px.
    g.setColour (on ? tick : (lit ? tick.withAlpha (0.55f) : juce::Colour (outline)));
    g.drawRoundedRectangle (box, cornerRadius, on ? 1.4f : 1.0f);

    // LED diameter is 28% of the box height, clamped to 5..8 px: a 24 px button (rh 23) gives 6.44
    // px; a 40 px button would give 10.92, clamped to 8.
    const auto d = juce::jlimit (5.0f, 8.0f, rh * 0.28f);
    // Puts the LED's left edge 6.5 px from the origin and centres it vertically in the box.
    const juce::Point<float> ledCentre (d / 2.0f + 6.5f, 0.5f + rh / 2.0f);
    const auto led = juce::Rectangle<float> (d, d).withCentre (ledCentre);

    // Only an on and enabled button gets the filled LED and glow; an on but disabled one shows
    // just the ring.
    if (on && enabled)
    {
        {
            // The glow is clipped to the rounded box so it cannot spill past the corners; the
            // saved state restores the clip at the block's end, before the LED and text are drawn.
            juce::Graphics::ScopedSaveState clip (g);
            juce::Path boxShape;
            boxShape.addRoundedRectangle (box, cornerRadius);
            g.reduceClipRegion (boxShape);

            // Radial gradient from 38% alpha at the LED centre to transparent at 2.2 × d: with d =
            // 8 that is 17.6 px.
            const auto glowRadius = 2.2f * d;
            g.setGradientFill (juce::ColourGradient (tick.withAlpha (0.38f), ledCentre, tick.withAlpha (0.0f), ledCentre.translated (glowRadius, 0.0f), true));
            g.fillEllipse (juce::Rectangle<float> (2.0f * glowRadius, 2.0f * glowRadius).withCentre (ledCentre));
        }

        g.setColour (tick);
        g.fillEllipse (led);
    }
    else
    {
        g.setColour (lit ? tick.withAlpha (0.45f) : juce::Colour (outline));
        g.drawEllipse (led, 1.2f);
    }

    if (button.getButtonText().isEmpty())
        return;

    // Text starts 7 px past the LED's right edge: with d = 8, centre x = 10.5, so left = 4 + 10.5
    // + 7 = 21.5.
    const auto left = d / 2.0f + ledCentre.x + 7.0f;
    // Leaves a 5 px margin before the box's right edge at rw + 0.5.
    const auto width = rw + 0.5f - 5.0f - left;

    // Skips the text when a narrow button leaves at most 1 px for it.
    if (width <= 1.0f)
        return;

    g.setColour (on ? tick : (lit ? text.brighter (0.35f) : text));
    g.setFont (getToggleButtonFont (button));
    g.drawText (button.getButtonText(), juce::Rectangle<float> (left, 0.5f, width, rh), juce::Justification::centredLeft, false);
}

//==============================================================================
void OrvaneLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (juce::Colour (panelDeep));
    // A 1 px frame in 30% accent around the whole menu.
    g.setColour (juce::Colour (accentBlue).withAlpha (0.3f));
    g.drawRect (0, 0, width, height, 1);
}

void OrvaneLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                           bool hasSubMenu, const juce::String& text, const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    const auto areaF = area.toFloat();

    // Separators are a 1 px line at mid-height, inset 8 px on each side, and skip all text
    // drawing.
    if (isSeparator)
    {
        g.setColour (juce::Colour (separator));
        g.fillRect (juce::Rectangle<float> (areaF.getX() + 8.0f, areaF.getY() + areaF.getHeight() * 0.5f, juce::jmax (areaF.getWidth() - 16.0f, 0.0f), 1.0f));
        return;
    }

    // Insets of 3 px sideways and 1 px vertically keep neighbouring highlight pills from touching.
    const juce::Rectangle<float> r (areaF.getX() + 3.0f, areaF.getY() + 1.0f, juce::jmax (areaF.getWidth() - 6.0f, 0.0f), juce::jmax (areaF.getHeight() - 2.0f, 0.0f));

    auto textColour = juce::Colour (textBright);

    // Inactive items get faded muted text and no highlight, even when hovered.
    if (!isActive)
    {
        textColour = juce::Colour (textMuted).withAlpha (0.6f);
    }
    else if (isHighlighted)
    {
        g.setColour (juce::Colour (accentBlue).withAlpha (0.16f));
        g.fillRoundedRectangle (r, 3.0f);
        textColour = juce::Colour (accentBlue);
    }

    // 12 px padding on each side; the right padding is where the submenu chevron sits.
    auto textBox = juce::Rectangle<float> (r.getX() + 12.0f, r.getY(), juce::jmax (r.getWidth() - 24.0f, 0.0f), r.getHeight());

    g.setColour (textColour);

    if (isTicked)
    {
        // A 5 px dot centred vertically, 7 px in; the text shifts 3 px right to clear it.
        g.fillEllipse (r.getX() + 7.0f, r.getY() + r.getHeight() / 2.0f - 2.5f, 5.0f, 5.0f);
        textBox = textBox.withX (textBox.getX() + 3.0f).withWidth (juce::jmax (textBox.getWidth() - 3.0f, 0.0f));
    }

    g.setFont (monoFont (12.0f));
    // The last argument allows an ellipsis when the text does not fit.
    g.drawText (text, textBox, juce::Justification::centredLeft, true);

    if (hasSubMenu)
    {
        // Right-pointing chevron about 11 px in from the pill's right edge.
        const auto bx = r.getRight() - 11.0f;
        const auto cy = r.getY() + r.getHeight() / 2.0f;
        strokeChevron (g, { bx - 3.0f, cy - 3.0f }, { bx + 1.8f, cy }, { bx - 3.0f, cy + 3.0f }, 1.3f);
    }
}

juce::Font OrvaneLookAndFeel::getPopupMenuFont()
{
    return monoFont (12.0f);
}

void OrvaneLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    // Separators get a fixed 50 x 9 size regardless of the standard item height.
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = 9;
        return;
    }

    // Width is the text measured in the same font drawPopupMenuItem uses, rounded up, plus 38 px
    // of padding; height is never below 24 px.
    idealWidth = juce::roundToInt (std::ceil (monoFont (12.0f).getStringWidthFloat (text))) + 38;
    idealHeight = juce::jmax (standardMenuItemHeight, 24);
}

//==============================================================================
void OrvaneLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int, int, juce::ComboBox& box)
{
    if (width < 1 || height < 1)
        return;

    // Treated as open while the popup is showing or the box is pressed; open changes outline
    // weight and chevron direction.
    const auto open = box.isPopupActive() || isButtonDown;
    const auto hover = box.isMouseOver (true);

    const juce::Rectangle<float> rect (0.5f, 0.5f, (float) juce::jmax (width - 1, 0), (float) juce::jmax (height - 1, 0));

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (rect, cornerRadius);

    const auto focused = box.findColour (juce::ComboBox::focusedOutlineColourId);
    // Open: full focus colour; hover: 55% focus colour; otherwise the normal outline colour.
    g.setColour (open ? focused : (hover ? focused.withAlpha (0.55f) : box.findColour (juce::ComboBox::outlineColourId)));
    g.drawRoundedRectangle (rect, cornerRadius, open ? 1.4f : 1.0f);

    // Chevron centre sits 13 px in from the right edge: a 120 px wide box gives cx = 119.5 − 13 =
    // 106.5.
    const auto cx = (float) (width - 1) + 0.5f - 13.0f;
    const auto cy = (float) (height - 1) * 0.5f + 0.5f;
    // Closed: the tip is 2.34 px below the centre and the wings above it, so it points down; open:
    // the signs swap and it points up.
    const auto tip = open ? -2.34f : 2.34f;
    const auto wing = open ? 1.98f : -1.98f;

    // The arrow colour is used only when open or hovered; otherwise muted.
    g.setColour (open || hover ? box.findColour (juce::ComboBox::arrowColourId) : juce::Colour (textMuted));
    strokeChevron (g, { cx - 3.6f, cy + wing }, { cx, cy + tip }, { cx + 3.6f, cy + wing }, 1.6f);
}

juce::Font OrvaneLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return monoFont (12.0f);
}

void OrvaneLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label starts 9 px in and ends 15 px before the right edge, leaving room for the chevron
    // drawn by drawComboBox.
    label.setBounds (9, 1, box.getWidth() - 24, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
    label.setColour (juce::Label::textColourId, box.findColour (juce::ComboBox::textColourId));

    // Justification is set and repainted only when it differs, so a repeated layout does not
    // repaint the label each time.
    if (label.getJustificationType() != juce::Justification::centredLeft)
    {
        label.setJustificationType (juce::Justification::centredLeft);
        label.repaint();
    }
}

//==============================================================================
void OrvaneLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos,
                                          juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // The base drawing is skipped when the drawing area is empty.
    if (width <= 0 || height <= 0)
        return;

    juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

juce::Font OrvaneLookAndFeel::getToggleButtonFont (juce::Component& button)
{
    // 44% of the button height, clamped to 10..12 px: a 24 px button gives 10.56 px; a 30 px one
    // would give 13.2, clamped to 12.
    return bodyFont (juce::jlimit (10.0f, 12.0f, (float) button.getHeight() * 0.44f));
}
