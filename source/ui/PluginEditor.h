#pragma once

#include "ChoiceButtonRow.h"
#include "InfoBar.h"
#include "OrvaneHardwareKnob.h"
#include "OrvaneLedButton.h"
#include "OrvaneLookAndFeel.h"
#include "OrvaneSelectButton.h"
#include "OrvaneSlider.h"
#include "StepGrid.h"
#include "VuMeter.h"
#include "core/PluginProcessor.h"
#include "presets/PresetBar.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

/** The plug-in's window: a fixed 1100 x 864 canvas of eight framed sections under a header with
    the logo, the preset bar, the info bar and the A/B morph, shown at 75 %, 85 % or 100 %.
    It places the controls, attaches them to their parameters and refreshes the live parts from
    the processor on a 33 ms timer; everything it shows lives in the processor. */
class VexolotAudioProcessorEditor : public juce::AudioProcessorEditor,
                                    public vexolot::EditorStateHooks,
                                    private juce::Timer
{
public:
    /** The canvas size in the editor's own coordinates. */
    static constexpr int canvasWidth = 1100;
    static constexpr int canvasHeight = 864;
    /** Refresh period of meters, playing step and morph readout. */
    static constexpr int refreshMilliseconds = 33;

    explicit VexolotAudioProcessorEditor (VexolotAudioProcessor& processor);
    ~VexolotAudioProcessorEditor() override;

    /** Shows the editor at 0.75, 0.85 or 1.0 (anything else becomes 1.0), resizes the window and
        stores the scale in the processor and the settings file. */
    void applyUiScale (float scale) override;
    /** Selects NOTE or MOD from the view stored in the processor. */
    void syncGridView() override;

    /** The scale picked by the user (without the host's factor). */
    float getUiScale() const noexcept { return uiScale; }
    /** The host's scale factor. */
    float getHostScale() const noexcept { return hostScale; }

    /** Opens the 75 % / 85 % / 100 % menu at the pointer. */
    void showScaleMenu();

    /** The help key registered for a control, or an empty string. */
    juce::String getHelpKey (juce::Component* control) const;

    /** Children, for tests and screenshots. */
    InfoBar& getInfoBar() noexcept { return infoBar; }
    /** @copydoc getInfoBar */
    vexolot::ui::StepGrid& getStepGrid() noexcept { return stepGrid; }
    /** @copydoc getInfoBar */
    vexolot::ui::VuMeter& getVuMeter() noexcept { return vuMeter; }
    /** @copydoc getInfoBar */
    orvane::PresetBar& getPresetBar() noexcept { return presetBar; }
    /** The knob attached to a parameter, or null. */
    OrvaneKnob* getKnob (const juce::String& parameterId) const;

    /** @internal */
    void mouseEnter (const juce::MouseEvent& e) override;
    /** @internal */
    void mouseExit (const juce::MouseEvent& e) override;
    /** @internal */
    void mouseDown (const juce::MouseEvent& e) override;
    /** @internal */
    void parentHierarchyChanged() override;
    /** @internal */
    void paint (juce::Graphics& g) override;
    /** @internal */
    void resized() override;
    /** @internal */
    void setScaleFactor (float newScale) override;
    /** Polls the processor: playing step, length, scale, pattern, meters and morph. */
    void timerCallback() override;

private:
    /** The buttons of one choice row. */
    using ButtonRow = std::vector<std::unique_ptr<OrvaneSelectButton>>;

    void addControl (juce::Component& control, const juce::String& helpKey);
    void attachKnob (OrvaneHardwareKnob& knob, const juce::String& parameterId, juce::Colour colour,
                     std::function<juce::String (double)> formatter);
    void attachChoiceButtons (const juce::String& parameterId, const ButtonRow& buttons, juce::Colour accent);
    void attachSwitch (OrvaneLedButton& button, const juce::String& parameterId, juce::Colour ledColour);
    void setUpComboBox (juce::ComboBox& box, const juce::String& parameterId, const juce::StringArray& items);
    void toggleMorphEnd (vexolot::MorphState::End end);
    void refreshMorphMarkers();
    void repaintMorphReadout();
    void requestWindowResize();
    void applyTransform();

    VexolotAudioProcessor& audioProcessor;

    float uiScale = 1.0f;
    float hostScale = 1.0f;
    OrvaneLookAndFeel lookAndFeel;
    orvane::PresetBar presetBar;
    InfoBar infoBar;
    vexolot::ui::VuMeter vuMeter;
    vexolot::ui::StepGrid stepGrid;
    std::unique_ptr<juce::Drawable> logo;
    juce::Image background;
    OrvaneLedButton morphAButton{ "btnMorphA", "A" };
    OrvaneSlider morphSlider;
    OrvaneLedButton morphBButton{ "btnMorphB", "B" };
    float lastMorphShown = -1.0f;
    std::vector<std::unique_ptr<OrvaneHardwareKnob>> knobs;
    std::vector<ButtonRow> choiceRows;
    std::vector<std::unique_ptr<OrvaneLedButton>> switches;
    OrvaneSelectButton randomButton{ "btnSeqRandom", "RANDOM" };
    OrvaneSelectButton noteViewButton{ "btnSeqView0", "NOTE" };
    OrvaneSelectButton modViewButton{ "btnSeqView1", "MOD" };
    juce::ComboBox scaleBox{ "scaleBox" };
    juce::ComboBox keyBox{ "keyBox" };
    int lastPatternVersion = -1;

    // Declared after the controls so that they are destroyed before them.
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<ChoiceButtonRow>> choiceAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>> comboAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> morphAttachment;
    std::unordered_map<juce::String, OrvaneHardwareKnob*> knobsByParameter;
    std::map<juce::Component*, juce::String> helpKeyOf;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VexolotAudioProcessorEditor)
};
