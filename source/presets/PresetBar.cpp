/*
 * A preset row with an LCD-style display, chevrons that step through presets, and save and delete
 * stamps, all acting through a PresetSource. The row switches between three layouts by child
 * visibility. The normal layout is one. Save swaps the display for a name editor. Delete swaps the
 * row for a confirmation question with yes and no. The source's onPresetChanged drives refresh,
 * and a 125 ms timer repaints the display when the modified flag flips. Clicking the display opens
 * a menu whose item IDs map back to preset indices, plus export and import through an asynchronous
 * file chooser.
 */
#include "PresetBar.h"

#include "ui/OrvaneTheme.h"

namespace orvane
{
namespace
{
    constexpr juce::uint32 accent = 0xff378add;
    constexpr juce::uint32 bright = 0xffeef4fb;
    constexpr juce::uint32 muted = 0xff4a6070;
    constexpr juce::uint32 lcdFill = 0xff080809;
    constexpr juce::uint32 rule = 0xff2a2a34;
    constexpr juce::uint32 warning = 0xffe04848;

    constexpr int buttonGap = 6;
    constexpr int chevronWidth = 22;
    constexpr int stampWidth = 50;
    constexpr int minDisplayWidth = 120;
    // Everything in the row except the display: two chevrons, two stamps and their gaps.
    constexpr int fixedWidth = 168;

    // Pads to at least two digits: 7 gives "07", while 123 stays "123".
    juce::String twoDigits (int number) { return juce::String (number).paddedLeft ('0', 2); }

    juce::String noPresetName() { return "(no preset)"; }

    struct StampColours
    {
        juce::Colour stripe, text;
    };

    // The yes stamp always uses the warning colour, and any style not listed gets a muted stripe
    // with bright text.
    StampColours stampColours (int style, bool enabled)
    {
        switch (style)
        {
            case PresetBar::StampButton::save:
                return enabled ? StampColours{ juce::Colour (accent), juce::Colour (bright) }
                               : StampColours{ juce::Colour (muted), juce::Colour (muted) };
            case PresetBar::StampButton::del:
                return enabled ? StampColours{ juce::Colour (0xffe8c03d), juce::Colour (0xffe8c03d) }
                               : StampColours{ juce::Colour (muted), juce::Colour (muted) };
            case PresetBar::StampButton::yes:
                return { juce::Colour (warning), juce::Colour (warning) };
            default:
                return { juce::Colour (muted), juce::Colour (bright) };
        }
    }
} // namespace

//==================================================================================================
PresetBar::LcdDisplay::LcdDisplay (PresetBar& owner)
    : bar (owner)
{
}

void PresetBar::LcdDisplay::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto bounds = getLocalBounds().toFloat();

    g.setColour (juce::Colour (lcdFill));
    g.fillRoundedRectangle (bounds, 3.0f);
    // The one-pixel line inside the top edge is only drawn when w - 4 leaves a positive width.
    if (w > 6)
    {
        g.setColour (juce::Colour (0x8c000000));
        g.fillRect (2, 1, w - 4, 1);
    }
    g.setColour (juce::Colour (accent).withAlpha (hovered ? 0.95f : 0.65f));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 3.0f, 1.0f);

    // Badge and name layout, traced for a 216 × 28 display. The badge takes at most 40 px, drawn
    // at (4, 3, 32, 22). The name starts at 56 with width 216 - 8 - 56 = 152. That width drops to
    // 136 when modified, to leave room for the asterisk.
    const auto badgeWidth = juce::jmin (w, 40);
    const auto badge = juce::Rectangle<int> (4, 3, badgeWidth - 8, h - 6);
    g.setColour (juce::Colour (0x29378add));
    g.fillRoundedRectangle (badge.toFloat(), 2.0f);
    g.setColour (juce::Colour (accent));
    g.setFont (juce::Font (10.5f));
    g.drawText (bar.getBadgeText(), badge, juce::Justification::centred, false);

    g.setColour (juce::Colour (0xff2a2a34));
    g.fillRect (badgeWidth - 1, 4, 1, h - 8);

    const auto modified = bar.source != nullptr && bar.source->isModified();
    auto nameArea = juce::Rectangle<int> (badgeWidth + 16, 0, w - 8 - (badgeWidth + 16), h);
    if (modified)
        nameArea.setWidth (nameArea.getWidth() - 16);

    const auto name = bar.getDisplayName();
    const auto font = OrvaneTheme::bodyBoldFont (12.5f);
    g.setFont (font);
    g.setColour (juce::Colour (bright));
    g.drawText (name, nameArea, juce::Justification::centredLeft, true);

    if (modified)
    {
        // The asterisk follows the measured name width, capped at the name area, so a truncated
        // long name puts it at the area's right edge.
        const auto textRight = nameArea.getX() + juce::jmin (nameArea.getWidth(), juce::roundToInt (font.getStringWidthFloat (name)));
        g.setColour (juce::Colour (accent));
        g.setFont (juce::Font (18.0f));
        g.drawText ("*", textRight + 2, 0, 14, h, juce::Justification::centredLeft, false);
    }
}

void PresetBar::LcdDisplay::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void PresetBar::LcdDisplay::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void PresetBar::LcdDisplay::mouseDown (const juce::MouseEvent&)
{
    // Any click on the display opens the preset menu.
    bar.showPresetMenu();
}

//==================================================================================================
PresetBar::ChevronButton::ChevronButton (const juce::String& glyphToDraw)
    : juce::Button (glyphToDraw)
    , glyph (glyphToDraw)
{
}

// The underline spans the width less 4 px on each side, clamped at zero for tiny buttons.
void PresetBar::ChevronButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    g.setColour (juce::Colour (rule).withAlpha (highlighted ? 0.9f : 0.55f));
    g.fillRect (4.0f, h - 1.0f, juce::jmax (w - 8.0f, 0.0f), 1.0f);

    const auto cx = w * 0.5f;
    const auto cy = h * 0.5f;
    // "<" opens to the right, ">" to the left.
    const auto tip = glyph == "<" ? -2.4f : 2.4f;
    juce::Path chevron;
    chevron.startNewSubPath (cx - tip, cy - 4.0f);
    chevron.lineTo (cx + tip, cy);
    chevron.lineTo (cx - tip, cy + 4.0f);

    auto colour = juce::Colour (highlighted ? bright : muted);
    // A pressed button takes the accent colour whether or not it is highlighted.
    if (down)
        colour = juce::Colour (accent);
    g.setColour (colour);
    g.strokePath (chevron, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

//==================================================================================================
PresetBar::StampButton::StampButton (const juce::String& labelText, int buttonStyle)
    : juce::Button (labelText)
    , label (labelText)
    , style (buttonStyle)
{
}

void PresetBar::StampButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto colours = stampColours (style, isEnabled());

    juce::Path body;
    body.addRoundedRectangle (bounds, 2.5f);

    const auto top = juce::Colour (0xff111114);
    const auto bottom = juce::Colour (0xff1e1e26);
    // The gradient ends swap while pressed.
    g.setGradientFill (juce::ColourGradient::vertical (down ? bottom : top, 0.0f, down ? top : bottom, bounds.getHeight()));
    g.fillPath (body);

    {
        juce::Graphics::ScopedSaveState saved (g);
        // Clipping to the rounded body keeps the top stripe from squaring off the corners; the
        // stripe is 2 px while pressed and 3 px otherwise.
        g.reduceClipRegion (body);
        g.setColour (colours.stripe.withAlpha (highlighted ? 1.0f : 0.85f));
        g.fillRect (bounds.withHeight (down ? 2.0f : 3.0f));
    }

    g.setColour (juce::Colour (accent).withAlpha (isEnabled() ? 0.65f : 0.3f));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 2.5f, 1.0f);

    g.setColour (colours.text);
    g.setFont (OrvaneTheme::bodyBoldFont (13.0f));
    g.drawText (label, getLocalBounds(), juce::Justification::centred, false);
}

//==================================================================================================
PresetBar::MenuLook::MenuLook()
{
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff09090a));
    setColour (juce::PopupMenu::textColourId, juce::Colour (bright));
    setColour (juce::PopupMenu::headerTextColourId, juce::Colour (accent));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0x38378add));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (bright));
}

void PresetBar::MenuLook::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // Fills with the colour set in the constructor, then draws a one-pixel border.
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (juce::Colour (0xa6378add));
    g.drawRect (0, 0, width, height, 1);
}

void PresetBar::MenuLook::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                      const juce::String& sectionName)
{
    g.setColour (juce::Colour (0x1f378add));
    g.fillRect (area);
    g.setColour (juce::Colour (accent));
    g.setFont (juce::Font (11.0f));
    // The section title is inset 8 px on each side and cut with an ellipsis when too long.
    g.drawText (sectionName, area.getX() + 8, area.getY(), area.getWidth() - 16, area.getHeight(),
                juce::Justification::centredLeft, true);
}

juce::Font PresetBar::MenuLook::getPopupMenuFont()
{
    return juce::Font (13.0f);
}

//==================================================================================================
PresetBar::PresetBar (PresetSource& presetSource)
    : source (&presetSource)
{
    // Normal-state children are shown now; the naming and confirmation children are added hidden
    // and only appear through beginSave and beginDelete.
    for (auto* child : std::initializer_list<juce::Component*>{ &previousButton, &display, &nextButton, &saveButton, &deleteButton })
        addAndMakeVisible (child);
    for (auto* child : std::initializer_list<juce::Component*>{ &nameEditor, &questionLabel, &yesButton, &noButton })
        addChildComponent (child);

    previousButton.onClick = [this]
    { source->previousPreset(); };
    nextButton.onClick = [this]
    { source->nextPreset(); };
    saveButton.onClick = [this]
    { beginSave(); };
    deleteButton.onClick = [this]
    { beginDelete(); };
    yesButton.onClick = [this]
    {
        // The source deletes the current preset first, then the row returns to its normal layout.
        source->deleteCurrentPreset();
        showNormalState();
    };
    noButton.onClick = [this]
    { showNormalState(); };

    const auto font = OrvaneTheme::bodyBoldFont (12.5f);
    nameEditor.setFont (font);
    nameEditor.setIndents (8, 4);
    nameEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (lcdFill));
    nameEditor.setColour (juce::TextEditor::textColourId, juce::Colour (bright));
    nameEditor.setColour (juce::TextEditor::highlightColourId, juce::Colour (0x4c378add));
    nameEditor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xa6378add));
    nameEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (accent));
    // Only Return saves; Escape and losing focus both cancel the naming.
    nameEditor.onReturnKey = [this]
    { finishNaming (true); };
    nameEditor.onEscapeKey = [this]
    { finishNaming (false); };
    nameEditor.onFocusLost = [this]
    { finishNaming (false); };

    questionLabel.setFont (font);
    questionLabel.setColour (juce::Label::textColourId, juce::Colour (warning));
    questionLabel.setJustificationType (juce::Justification::centredLeft);

    // Takes the source's single change callback, which the destructor clears again.
    source->onPresetChanged = [this]
    { refresh(); };
    // Save is enabled once here and not rechecked later, while refresh recomputes delete.
    saveButton.setEnabled (source->canSaveUserPresets());
    deleteButton.setEnabled (false);
    refresh();
    // Polling picks up modified-state changes, which arrive without any callback.
    startTimer (125);
}

PresetBar::~PresetBar()
{
    stopTimer();
    // Clearing the callback keeps the source from calling into a destroyed bar; resetting the
    // chooser drops any dialog still open.
    source->onPresetChanged = nullptr;
    fileChooser.reset();
}

void PresetBar::refresh()
{
    const auto index = source->getCurrentIndex();
    // Delete is only offered for user presets, and only when the source can save them.
    deleteButton.setEnabled (source->canSaveUserPresets() && !source->isFactoryPreset (index));
    display.repaint();
}

void PresetBar::timerCallback()
{
    const auto modified = source->isModified();
    // Repaints only when the flag flips, not on every tick.
    if (modified != lastModified)
    {
        lastModified = modified;
        display.repaint();
    }
}

juce::String PresetBar::getBadgeText() const
{
    const auto index = source->getCurrentIndex();
    const auto factoryCount = source->getNumFactoryPresets();
    // With 12 factory presets, index 3 gives "F04", index 12 gives "U01", and -1 gives "---".
    if (index < 0)
        return "---";
    if (index < factoryCount)
        return "F" + twoDigits (index + 1);
    return "U" + twoDigits (index - factoryCount + 1);
}

juce::String PresetBar::getDisplayName() const
{
    const auto name = source->getCurrentPresetName();
    return name.isEmpty() ? noPresetName() : name;
}

//==================================================================================================
void PresetBar::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    auto y = 0;
    auto row = h;
    // Rows at least 37 px tall get a fixed 28 px row centred vertically (h = 40 puts it at y = 6);
    // shorter rows use the full height.
    if (h >= 37)
    {
        row = 28;
        y = (h - 28) / 2;
    }

    // Traced for w = 600: d = max((600 - 168) / 2, 120) = 216, and x0 = 600 - 384 = 216. The row
    // is therefore right-aligned and ends exactly at w.
    const auto d = juce::jmax ((w - fixedWidth) / 2, minDisplayWidth);
    const auto x0 = w - (d + fixedWidth);

    previousButton.setBounds (x0, y, chevronWidth, row);
    display.setBounds (x0 + chevronWidth + buttonGap, y, d, row);
    nameEditor.setBounds (x0 + chevronWidth + buttonGap, y + 1, d, row - 2);
    // The offsets chain the fixed sizes. 34 = chevron 22 + two 6 px gaps after x0 + d. 62 = 34 +
    // 22 + 6, and 118 = 62 + 50 + 6.
    nextButton.setBounds (x0 + d + 34, y, chevronWidth, row);
    saveButton.setBounds (x0 + d + 62, y, stampWidth, row);
    deleteButton.setBounds (x0 + d + 118, y, stampWidth, row);

    // The question covers the chevrons and the display up to where save begins, while yes and no
    // are placed from the right edge.
    questionLabel.setBounds (x0, y, d + 62, row);
    yesButton.setBounds (w - 100, y, stampWidth, row);
    noButton.setBounds (w - 44, y, stampWidth, row);
}

//==================================================================================================
juce::PopupMenu PresetBar::createPresetMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLook);

    const auto total = source->getNumPresets();
    // Clamping to the total means a source reporting more factory presets than presets in all
    // cannot list indices past the end.
    const auto factoryCount = juce::jmin (source->getNumFactoryPresets(), total);
    const auto current = source->getCurrentIndex();

    menu.addSectionHeader ("FACTORY");
    for (int i = 0; i < factoryCount; ++i)
        menu.addItem (firstFactoryItemId + i, "F" + twoDigits (i + 1) + "  " + source->getPresetName (i), true, i == current);

    if (total > factoryCount)
    {
        menu.addSeparator();
        menu.addSectionHeader ("USER");
        for (int j = 0; j < total - factoryCount; ++j)
        {
            const auto index = factoryCount + j;
            menu.addItem (firstUserItemId + j, "U" + twoDigits (j + 1) + "  " + source->getPresetName (index), true, index == current);
        }
    }

    if (source->supportsImportExport())
    {
        menu.addSeparator();
        menu.addItem (exportItemId, "Export current...");
        menu.addItem (importItemId, "Import...");
    }

    return menu;
}

void PresetBar::showPresetMenu()
{
    // The menu is at least as wide as the display, and the deletion check closes it if the bar is
    // destroyed while it is open.
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (display)
                             .withMinimumWidth (display.getWidth())
                             .withStandardItemHeight (22)
                             .withDeletionCheck (*this);

    createPresetMenu().showMenuAsync (options, [safeThis = juce::Component::SafePointer<PresetBar> (this)] (int result)
                                      {
        // The SafePointer turns a result arriving after the bar is gone into a no-op.
        if (safeThis != nullptr)
            safeThis->handleMenuResult (result); });
}

void PresetBar::handleMenuResult (int itemId)
{
    // Each range maps back by subtracting its base ID. A user item also adds the factory count, so
    // with 12 factory presets firstUserItemId + 2 loads index 14.
    if (itemId >= firstFactoryItemId && itemId < firstUserItemId)
        source->loadPreset (itemId - firstFactoryItemId);
    else if (itemId >= firstUserItemId && itemId < exportItemId)
        source->loadPreset (source->getNumFactoryPresets() + itemId - firstUserItemId);
    else if (itemId == exportItemId)
        startExport();
    else if (itemId == importItemId)
        startImport();
}

//==================================================================================================
void PresetBar::beginSave()
{
    display.setVisible (false);
    // The editor starts empty each time, sitting over the display's place until finishNaming
    // restores it.
    nameEditor.clear();
    nameEditor.setVisible (true);
    nameEditor.grabKeyboardFocus();
}

void PresetBar::finishNaming (bool save)
{
    // Hiding the editor takes its focus away, which calls back here: the visibility check makes
    // that second call a no-op.
    if (!nameEditor.isVisible())
        return;

    const auto name = nameEditor.getText().trim();
    nameEditor.setVisible (false);
    display.setVisible (true);

    // A name that trims to empty saves nothing, even on Return.
    if (save && name.isNotEmpty())
        source->saveUserPreset (name);
}

void PresetBar::beginDelete()
{
    // Factory presets are refused here too, not only through the disabled delete button.
    if (source->isFactoryPreset (source->getCurrentIndex()))
        return;

    questionLabel.setText ("DELETE  \"" + getDisplayName() + "\"  ?", juce::dontSendNotification);
    for (auto* child : std::initializer_list<juce::Component*>{ &previousButton, &display, &nextButton, &saveButton, &deleteButton })
        child->setVisible (false);
    for (auto* child : std::initializer_list<juce::Component*>{ &questionLabel, &yesButton, &noButton })
        child->setVisible (true);
}

void PresetBar::showNormalState()
{
    // Also hides the name editor, so this resets the row from either alternate layout.
    for (auto* child : std::initializer_list<juce::Component*>{ &questionLabel, &yesButton, &noButton, &nameEditor })
        child->setVisible (false);
    for (auto* child : std::initializer_list<juce::Component*>{ &previousButton, &display, &nextButton, &saveButton, &deleteButton })
        child->setVisible (true);
}

//==================================================================================================
juce::File PresetBar::documentsFolder() const
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

void PresetBar::startExport()
{
    // Unusable characters in the name are replaced, and an empty result falls back to "preset".
    auto fileName = juce::File::createLegalFileName (source->getCurrentPresetName());
    if (fileName.isEmpty())
        fileName = "preset";

    // The chooser is kept as a member because launchAsync needs it alive until its callback runs.
    fileChooser = std::make_unique<juce::FileChooser> ("Export preset", documentsFolder().getChildFile (fileName),
                                                       source->getFileWildcard());
    const auto chooserFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                              | juce::FileBrowserComponent::warnAboutOverwriting;

    fileChooser->launchAsync (chooserFlags, [safeThis = juce::Component::SafePointer<PresetBar> (this)] (const juce::FileChooser& chooser)
                              {
        if (safeThis == nullptr)
            return;
        const auto file = chooser.getResult();
        // An empty path means the dialog was cancelled, so nothing is exported.
        if (file.getFullPathName().isNotEmpty())
            safeThis->source->exportCurrentPreset (file); });
}

void PresetBar::startImport()
{
    fileChooser = std::make_unique<juce::FileChooser> ("Import preset", documentsFolder(), source->getFileWildcard());
    const auto chooserFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

    fileChooser->launchAsync (chooserFlags, [safeThis = juce::Component::SafePointer<PresetBar> (this)] (const juce::FileChooser& chooser)
                              {
        if (safeThis == nullptr)
            return;
        const auto file = chooser.getResult();
        // Only an existing file is handed over, and the display refreshes only when the source
        // reports the import succeeded.
        if (file.existsAsFile() && safeThis->source->importPreset (file))
            safeThis->refresh(); });
}
} // namespace orvane
