/*
 * Builds the editor: the constructor loads the typefaces, installs the look-and-feel, creates
 * knobs, choice rows and switches from the layout tables, and binds each to the processor's
 * parameter state through attachments. addControl registers each control with a help key and
 * listens to it and its children, so mouseEnter can walk up to the nearest registered control and
 * show its help in the info bar. A timer polls the processor for the playing step, sequence
 * length, scale, pattern version, levels and morph state, repainting only what changed. The size
 * is the user's menu scale times the host's scale, applied as a transform on a fixed canvas, with
 * the window resized asynchronously.
 */
#include "PluginEditor.h"

#include "EditorBackground.h"
#include "EditorLayout.h"
#include "HelpTable.h"
#include "OrvaneTheme.h"
#include "core/SettingsFile.h"
#include "sequencer/Scales.h"

#include <VexolotBinaryData.h>

namespace layout = vexolot::ui::layout;
using End = vexolot::MorphState::End;

namespace
{
// Menu ids start at 1 because a popup result of 0 means it was dismissed without a choice.
constexpr int scaleMenuItem75 = 1;
constexpr int scaleMenuItem85 = 2;
constexpr int scaleMenuItem100 = 3;

// A 0.01 tolerance lets a stored scale such as 0.85 match its menu item despite float rounding.
bool isNear (float a, float b) noexcept { return std::abs (a - b) <= 0.01f; }

juce::Colour colourOf (juce::uint32 argb) { return juce::Colour (argb); }
} // namespace

//==================================================================================================
VexolotAudioProcessorEditor::VexolotAudioProcessorEditor (VexolotAudioProcessor& p)
    : juce::AudioProcessorEditor (p)
    , audioProcessor (p)
    , presetBar (p.getPresetManager())
    , infoBar (vexolot::ui::HelpTable::fromEmbeddedJson().makeProvider())
    , morphSlider (colourOf (OrvaneTheme::violet))
{
    // Loaded before any control is built, so the fonts asked for below come from the embedded
    // faces rather than the fallbacks.
    OrvaneTheme::loadTypefaces();
    logo = juce::Drawable::createFromImageData (VexolotBinaryData::logo_svg, VexolotBinaryData::logo_svgSize);
    // Set before the children are added; the destructor clears it again.
    setLookAndFeel (&lookAndFeel);

    auto& morph = audioProcessor.getMorphState();

    addControl (presetBar, {});
    presetBar.setBounds (layout::presetBarBounds);
    addControl (infoBar, {});
    infoBar.setBounds (layout::infoBarBounds);
    infoBar.setFont (OrvaneTheme::bodyFont (14.0f));
    infoBar.setHelpKey ({});

    // Morph: A and B capture or discard their snapshot; they are lit from the morph state, not
    // by clicking.
    morphAButton.setLedColour (colourOf (OrvaneTheme::violet));
    // Clicks do not toggle A and B; their toggle state always mirrors whether the morph state
    // holds that snapshot.
    morphAButton.setClickingTogglesState (false);
    morphAButton.setToggleState (morph.hasA(), juce::dontSendNotification);
    morphAButton.onClick = [this]
    { toggleMorphEnd (End::a); };
    addControl (morphAButton, "MORPH_SET_A");
    morphAButton.setBounds (layout::morphAButtonBounds);

    morphBButton.setLedColour (colourOf (OrvaneTheme::pink));
    morphBButton.setClickingTogglesState (false);
    morphBButton.setToggleState (morph.hasB(), juce::dontSendNotification);
    morphBButton.onClick = [this]
    { toggleMorphEnd (End::b); };
    addControl (morphBButton, "MORPH_SET_B");
    morphBButton.setBounds (layout::morphBButtonBounds);

    morphSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    morphSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    morphSlider.onValueChange = [this]
    {
        refreshMorphMarkers();
        repaintMorphReadout();
    };
    // The attachment keeps the slider and the MORPH parameter in sync in both directions and lives
    // as long as the editor.
    morphAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (audioProcessor.getValueTreeState(), "MORPH", morphSlider);
    addControl (morphSlider, "MORPH");
    morphSlider.setBounds (layout::morphSliderBounds);

    // Knobs, choice rows and switches, section by section as the tables list them.
    for (const auto& item : layout::knobs)
    {
        auto& knob = *knobs.emplace_back (std::make_unique<OrvaneHardwareKnob> (2, 0));
        attachKnob (knob, item.parameterId, colourOf (item.colour), item.formatter);
        knob.setBounds (item.bounds());
    }

    for (const auto& item : layout::choiceRows)
    {
        auto& row = choiceRows.emplace_back();
        // Each button is named from the row's prefix plus its index; labels are read from the
        // table as UTF-8.
        for (int i = 0; i < item.count; ++i)
        {
            auto& button = *row.emplace_back (std::make_unique<OrvaneSelectButton> (item.namePrefix + juce::String (i),
                                                                                    juce::String::fromUTF8 (item.labels[size_t (i)])));
            button.setBounds (item.buttonBounds (i));
        }
        // Attached only once the whole row exists, so the row helper sees every button.
        attachChoiceButtons (item.parameterId, row, colourOf (item.accent));
    }

    for (const auto& item : layout::switches)
    {
        auto& button = *switches.emplace_back (std::make_unique<OrvaneLedButton> (item.name, item.label));
        attachSwitch (button, item.parameterId, colourOf (item.ledColour));
        button.setBounds (item.bounds);
    }

    // Sequencer actions: RANDOM draws a new pattern, NOTE and MOD pick the grid's view.
    randomButton.setAccentColour (colourOf (OrvaneTheme::lime));
    // Kept selected so RANDOM always shows its lit lime body; it acts on click only.
    randomButton.setSelected (true);
    randomButton.onClick = [this]
    {
        audioProcessor.randomisePattern();
        repaint();
    };
    addControl (randomButton, "SEQ_RANDOM");
    randomButton.setBounds (layout::randomButtonBounds);

    for (auto* button : { &noteViewButton, &modViewButton })
    {
        // NOTE selects view 0 and MOD view 1, passed to the processor as the grid view.
        const auto view = button == &modViewButton ? 1 : 0;
        button->setAccentColour (colourOf (OrvaneTheme::amber));
        button->onClick = [this, view]
        {
            audioProcessor.setSeqGridView (view);
            syncGridView();
        };
        // Both view buttons share one help key.
        addControl (*button, "SEQ_VIEW");
    }
    noteViewButton.setBounds (layout::noteViewButtonBounds);
    modViewButton.setBounds (layout::modViewButtonBounds);

    juce::StringArray scaleNames;
    for (const auto& scale : vexolot::dsp::scaleTable)
        scaleNames.add (scale.name);
    setUpComboBox (scaleBox, "SEQ_SCALE", scaleNames);
    scaleBox.setBounds (layout::scaleBoxBounds);
    setUpComboBox (keyBox, "SEQ_KEY", { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" });
    keyBox.setBounds (layout::keyBoxBounds);

    // The grid reaches the pattern only through these callbacks.
    stepGrid.readStep = [this] (int index)
    { return audioProcessor.getSequencer().getStep (index); };
    // Every write is followed by storePattern on the processor.
    stepGrid.writeStep = [this] (int index, const vexolot::dsp::Step& step)
    {
        audioProcessor.getSequencer().setStep (index, step);
        audioProcessor.storePattern();
    };
    stepGrid.onEditFinished = [this]
    {
        // Reports a non-parameter state change to the host once an edit ends, rather than on every
        // step write.
        audioProcessor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged (true));
    };
    addAndMakeVisible (stepGrid);
    stepGrid.setBounds (layout::stepGridBounds);

    addControl (vuMeter, {});
    vuMeter.setBounds (layout::vuMeterBounds);

    // Brings the view buttons and markers in line with the processor before the first paint.
    syncGridView();
    refreshMorphMarkers();
    startTimer (refreshMilliseconds);

    // Resizable, but without the bottom-right corner resizer; the limits are wide because the real
    // size comes from the scale below.
    setResizable (true, false);
    setResizeLimits (100, 100, 4000, 4000);
    // Lays out at canvas size; applyUiScale then scales it by transform.
    setSize (canvasWidth, canvasHeight);
    applyUiScale (audioProcessor.getUiScale());
}

VexolotAudioProcessorEditor::~VexolotAudioProcessorEditor()
{
    // The timer stops first so no callback runs during teardown; the look-and-feel is unset so
    // nothing still points at the member once it is destroyed.
    stopTimer();
    setLookAndFeel (nullptr);
}

//==================================================================================================
void VexolotAudioProcessorEditor::addControl (juce::Component& control, const juce::String& helpKey)
{
    addAndMakeVisible (control);
    // Nested children too: a combo box is mostly covered by its own text label, which would
    // otherwise hide the box from the hover help.
    control.addMouseListener (this, true);
    // An empty key registers no help; such controls still get the mouse listener.
    if (helpKey.isNotEmpty())
        helpKeyOf[&control] = helpKey;
}

void VexolotAudioProcessorEditor::attachKnob (OrvaneHardwareKnob& knob, const juce::String& parameterId,
                                              juce::Colour colour, std::function<juce::String (double)> formatter)
{
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    knob.arcColour = colour;
    knob.valueFormatter = std::move (formatter);
    knob.repaint();
    addControl (knob, parameterId);
    // Stored so the attachment, and with it the link between knob and parameter, lasts as long as
    // the editor.
    sliderAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (audioProcessor.getValueTreeState(), parameterId, knob));
    // Used by getKnob and refreshMorphMarkers; a second knob for the same id would replace the
    // first here.
    knobsByParameter[parameterId] = &knob;
}

void VexolotAudioProcessorEditor::attachChoiceButtons (const juce::String& parameterId, const ButtonRow& buttons, juce::Colour accent)
{
    std::vector<OrvaneSelectButton*> row;
    for (const auto& button : buttons)
    {
        row.push_back (button.get());
        addControl (*button, parameterId);
    }
    // The row gets plain pointers; the buttons themselves stay owned by choiceRows.
    choiceAttachments.push_back (std::make_unique<ChoiceButtonRow> (audioProcessor.getValueTreeState().getParameter (parameterId), row, accent));
}

void VexolotAudioProcessorEditor::attachSwitch (OrvaneLedButton& button, const juce::String& parameterId, juce::Colour ledColour)
{
    button.setLedColour (ledColour);
    // Switches, unlike the morph buttons, toggle on click, and the attachment writes that state to
    // the parameter.
    button.setClickingTogglesState (true);
    addControl (button, parameterId);
    buttonAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (audioProcessor.getValueTreeState(), parameterId, button));
}

void VexolotAudioProcessorEditor::setUpComboBox (juce::ComboBox& box, const juce::String& parameterId, const juce::StringArray& items)
{
    // Item ids start at 1, the first id the combo box allows.
    box.addItemList (items, 1);
    // Amber here overrides the look-and-feel's blue arrow and focus colour for this box, since
    // drawComboBox reads both through findColour.
    box.setColour (juce::ComboBox::arrowColourId, colourOf (OrvaneTheme::amber));
    box.setColour (juce::ComboBox::focusedOutlineColourId, colourOf (OrvaneTheme::amber));
    addControl (box, parameterId);
    comboAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (audioProcessor.getValueTreeState(), parameterId, box));
}

juce::String VexolotAudioProcessorEditor::getHelpKey (juce::Component* control) const
{
    const auto found = helpKeyOf.find (control);
    // Returns an empty string for a control with no registered key.
    return found != helpKeyOf.end() ? found->second : juce::String();
}

OrvaneKnob* VexolotAudioProcessorEditor::getKnob (const juce::String& parameterId) const
{
    const auto found = knobsByParameter.find (parameterId);
    return found != knobsByParameter.end() ? found->second : nullptr;
}

//==================================================================================================
void VexolotAudioProcessorEditor::toggleMorphEnd (End end)
{
    auto& morph = audioProcessor.getMorphState();
    const auto held = end == End::a ? morph.hasA() : morph.hasB();
    // Clicking an end that holds a snapshot discards it; clicking an empty end captures the
    // current settings.
    if (held)
        morph.clearSnapshot (end);
    else
        morph.captureSnapshot (end);

    auto& button = end == End::a ? morphAButton : morphBButton;
    // The button is set from the morph state after the call, so it shows what the state actually
    // holds.
    button.setToggleState (end == End::a ? morph.hasA() : morph.hasB(), juce::dontSendNotification);
    refreshMorphMarkers();
    repaintMorphReadout();
}

void VexolotAudioProcessorEditor::refreshMorphMarkers()
{
    const auto& morph = audioProcessor.getMorphState();
    const auto both = morph.hasA() && morph.hasB();
    // The marker shows where the opposite end would take the knob.
    const auto towardsB = morph.morph() < 0.5f;
    const auto end = towardsB ? End::b : End::a;
    const auto colour = colourOf (towardsB ? OrvaneTheme::pink : OrvaneTheme::violet);

    for (auto& [id, knob] : knobsByParameter)
    {
        // A marker is shown only when both snapshots exist and the parameter takes part in the
        // morph.
        if (both && morph.takesPart (id))
        {
            const auto value = static_cast<double> (morph.snapshotValue (end, id));
            // Repaints only on a real change, since the timer calls this as well.
            if (!knob->morphMarkerVisible || knob->morphMarkerValue != value || knob->morphMarkerColour != colour)
            {
                knob->morphMarkerVisible = true;
                knob->morphMarkerValue = value;
                knob->morphMarkerColour = colour;
                knob->repaint();
            }
        }
        else if (knob->morphMarkerVisible)
        {
            knob->morphMarkerVisible = false;
            knob->repaint();
        }
    }
}

void VexolotAudioProcessorEditor::repaintMorphReadout()
{
    // Clipped to the editor's bounds so the readout repaint never reaches outside it.
    repaint (layout::morphReadoutBounds.getIntersection (getLocalBounds()));
}

//==================================================================================================
void VexolotAudioProcessorEditor::syncGridView()
{
    const auto view = audioProcessor.getSeqGridView();
    noteViewButton.setSelected (view == 0);
    modViewButton.setSelected (view == 1);

    // Any view other than 1 shows as the note view.
    const auto gridView = view == 1 ? 1 : 0;
    // The whole editor is repainted only when the grid's view actually changes.
    if (stepGrid.getView() != gridView)
    {
        stepGrid.setView (gridView);
        repaint();
    }
}

void VexolotAudioProcessorEditor::timerCallback()
{
    auto& sequencer = audioProcessor.getSequencer();
    auto& state = audioProcessor.getValueTreeState();

    stepGrid.setPlayingStep (sequencer.getCurrentStepIndex());

    if (auto* length = state.getRawParameterValue ("SEQ_LENGTH"))
        stepGrid.setLength (juce::jlimit (1, vexolot::ui::StepGrid::numSteps, static_cast<int> (length->load())));

    if (auto* scale = state.getRawParameterValue ("SEQ_SCALE"))
        stepGrid.setNotesPerOctave (vexolot::dsp::scaleNoteCount (juce::jlimit (0, 11, static_cast<int> (scale->load()))));

    const auto version = audioProcessor.getPatternVersion();
    // A changed pattern version triggers a grid repaint, which also catches changes made outside
    // the grid, such as RANDOM.
    if (version != lastPatternVersion)
    {
        lastPatternVersion = version;
        stepGrid.repaint();
    }

    const auto [peakLeft, peakRight] = audioProcessor.getPeakLevels();
    const auto [rmsLeft, rmsRight] = audioProcessor.getRmsLevels();
    vuMeter.setLevels (peakLeft, peakRight, rmsLeft, rmsRight);

    const auto& morph = audioProcessor.getMorphState();
    // Catches snapshot changes not made through the A and B buttons and brings the buttons and
    // markers back in step.
    if (morph.hasA() != morphAButton.getToggleState() || morph.hasB() != morphBButton.getToggleState())
    {
        morphAButton.setToggleState (morph.hasA(), juce::dontSendNotification);
        morphBButton.setToggleState (morph.hasB(), juce::dontSendNotification);
        refreshMorphMarkers();
    }

    const auto position = morph.morph();
    // Changes of 0.0005 or less are ignored, so the whole-percent readout is not repainted for
    // tiny moves.
    if (std::abs (position - lastMorphShown) > 0.0005f)
    {
        // Crossing 0.5, say from 0.49 to 0.51, switches which end the markers show, so they are
        // refreshed only then.
        const auto crossedMiddle = (position < 0.5f) != (lastMorphShown < 0.5f);
        lastMorphShown = position;
        repaintMorphReadout();
        if (crossedMiddle)
            refreshMorphMarkers();
    }
}

//==================================================================================================
void VexolotAudioProcessorEditor::mouseEnter (const juce::MouseEvent& e)
{
    // Starts at the component under the mouse, which may be a nested child such as a combo box's
    // label, and walks up to the first registered ancestor below the editor.
    for (auto* c = e.eventComponent; c != nullptr && c != this; c = c->getParentComponent())
    {
        const auto found = helpKeyOf.find (c);
        if (found != helpKeyOf.end())
        {
            infoBar.setHelpKey (found->second);
            return;
        }
    }
}

void VexolotAudioProcessorEditor::mouseExit (const juce::MouseEvent&)
{
    // Leaving any listened component clears the help text.
    infoBar.setHelpKey ({});
}

void VexolotAudioProcessorEditor::mouseDown (const juce::MouseEvent& e)
{
    // The editor also hears the presses on its registered controls; only its own background opens
    // the scale menu.
    if (e.eventComponent == this && e.mods.isPopupMenu())
        showScaleMenu();
}

void VexolotAudioProcessorEditor::showScaleMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&lookAndFeel);
    menu.addItem (scaleMenuItem75, "75%", true, isNear (uiScale, 0.75f));
    menu.addItem (scaleMenuItem85, "85%", true, isNear (uiScale, 0.85f));
    menu.addItem (scaleMenuItem100, "100%", true, isNear (uiScale, 1.0f));

    // If the editor is deleted while the menu is open, the SafePointer is null and the callback
    // does nothing.
    menu.showMenuAsync (juce::PopupMenu::Options().withMousePosition().withDeletionCheck (*this),
                        [safeThis = juce::Component::SafePointer<VexolotAudioProcessorEditor> (this)] (int result)
                        {
                            if (safeThis == nullptr)
                                return;
                            if (result == scaleMenuItem75)
                                safeThis->applyUiScale (0.75f);
                            else if (result == scaleMenuItem85)
                                safeThis->applyUiScale (0.85f);
                            else if (result == scaleMenuItem100)
                                safeThis->applyUiScale (1.0f);
                        });
}

//==================================================================================================
void VexolotAudioProcessorEditor::applyUiScale (float scale)
{
    // A scale that fails the settings check falls back to 1.
    uiScale = vexolot::settings::isValidUiScale (scale) ? scale : 1.0f;
    applyTransform();
    // The editor keeps its canvas size in its own coordinates; only the transform changes.
    setBounds (getX(), getY(), canvasWidth, canvasHeight);
    requestWindowResize();
    // The chosen scale is handed to the processor via setUiScale.
    audioProcessor.setUiScale (uiScale);
}

void VexolotAudioProcessorEditor::setScaleFactor (float newScale)
{
    // A zero or negative host scale is treated as 1.
    hostScale = newScale > 0.0f ? newScale : 1.0f;
    applyTransform();
    requestWindowResize();
}

void VexolotAudioProcessorEditor::applyTransform()
{
    // Through the base class, so that its record of the host's transform stays in step with ours.
    juce::AudioProcessorEditor::setScaleFactor (uiScale * hostScale);
}

void VexolotAudioProcessorEditor::parentHierarchyChanged()
{
    requestWindowResize();
}

void VexolotAudioProcessorEditor::requestWindowResize()
{
    // The window size is canvas × hostScale × uiScale: with host 1.5 and menu 0.85 both sides grow
    // by 1.275, rounded to whole pixels.
    const auto width = juce::roundToInt (hostScale * uiScale * static_cast<float> (canvasWidth));
    const auto height = juce::roundToInt (hostScale * uiScale * static_cast<float> (canvasHeight));

    // Deferred to the message loop so the resize happens outside the current call; the SafePointer
    // skips it if the editor is gone by then.
    juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<VexolotAudioProcessorEditor> (this), width, height]
                                     {
        if (safeThis == nullptr)
            return;

        // Inside a DocumentWindow, the window is resized to the scaled size plus its content
        // border; otherwise the parent is told the editor's bounds changed.
        if (auto* window = safeThis->findParentComponentOfClass<juce::DocumentWindow>())
        {
            const auto border = window->getContentComponentBorder();
            window->setBounds (window->getX(), window->getY(), width + border.getLeftAndRight(), height + border.getTopAndBottom());
        }
        else if (auto* parent = safeThis->getParentComponent())
        {
            parent->childBoundsChanged (safeThis.getComponent());
        } });
}

//==================================================================================================
void VexolotAudioProcessorEditor::resized()
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    // The background is redrawn into a cached image only on resize, so paint just copies it.
    background = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true);
    juce::Graphics g (background);
    vexolot::ui::paintEditorBackground (g, getWidth(), getHeight(), logo.get());
}

void VexolotAudioProcessorEditor::paint (juce::Graphics& g)
{
    if (background.isValid())
        g.drawImageAt (background, 0, 0);
    else
        vexolot::ui::paintEditorBackground (g, getWidth(), getHeight(), logo.get());

    const auto& morph = audioProcessor.getMorphState();
    const auto position = morph.morph();
    // With both ends held, the readout colour moves from violet to pink with the position: at 0.25
    // it is a quarter of the way to pink; otherwise it is stone.
    const auto colour = morph.hasA() && morph.hasB()
                            ? colourOf (OrvaneTheme::violet).interpolatedWith (colourOf (OrvaneTheme::pink), position)
                            : colourOf (OrvaneTheme::stone);
    g.setColour (colour);
    g.setFont (OrvaneTheme::monoFont (13.0f));
    // The position is shown as a rounded whole percent: 0.426 shows as 43%.
    g.drawText (juce::String (juce::roundToInt (position * 100.0f)) + "%", layout::morphReadoutBounds, juce::Justification::centred, false);
}
