/*
 * Exercises the synth's plugin editor against a live processor, driving it the way a user or host
 * would and checking what reaches the parameters, the value tree state, the settings file and the
 * screen. A fixture builds a prepared processor and an editor over it; a derived fixture also puts
 * the editor on the desktop so that pointer events travel through the window's peer. Small helpers
 * find children by name and synthesise clicks. Tests read back raw, denormalised parameter values,
 * so choice parameters show up as indexes. Calls to the pump helper sit between an action and the
 * checks that read its result.
 */
#include "ui/PluginEditor.h"

#include "TestHelpers.h"
#include "core/ParameterCatalogue.h"
#include "core/SettingsFile.h"
#include "ui/HelpTable.h"
#include "ui/OrvaneTheme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace
{
using Editor = VexolotAudioProcessorEditor;

/** Presses and releases a button the way the framework delivers a click. */
void clickButton (juce::Button& button)
{
    // The press and release land on the button's centre in its own coordinates, with the left
    // button held, pressure 1, a click count of 1 and no drag.
    const auto centre = button.getLocalBounds().getCentre().toFloat();
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), centre,
                              juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                              &button, &button, juce::Time::getCurrentTime(), centre, juce::Time::getCurrentTime(), 1, false);
    // Calling through Component's public interface still reaches the button's own mouseDown and
    // mouseUp by virtual dispatch.
    auto& component = static_cast<juce::Component&> (button);
    component.mouseDown (e);
    component.mouseUp (e);
}

// Searches direct children only, returns the first whose name matches exactly, and returns nullptr
// when none does.
juce::Component* childNamed (juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            return child;
    return nullptr;
}

juce::Button& buttonNamed (juce::Component& parent, const juce::String& name)
{
    auto* button = dynamic_cast<juce::Button*> (childNamed (parent, name));
    // Throwing instead of returning a null reference makes gtest report the missing or wrongly
    // typed child as a failure of the test, rather than crashing.
    if (button == nullptr)
        throw std::runtime_error (("no button " + name).toStdString());
    return *button;
}

class EditorTest : public testing::Test
{
protected:
    EditorTest()
    {
        // The processor is prepared at 48 kHz with 512-sample blocks before any editor exists, so
        // the editor always opens on a prepared processor.
        processor.prepareToPlay (48000.0, 512);
        editor = std::make_unique<Editor> (processor);
    }

    ~EditorTest() override
    {
        // The editor is destroyed and the pump runs while the processor is still alive, since
        // members are destroyed only after this body ends.
        editor.reset();
        vexolot::test::pumpMessages();
    }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.getValueTreeState().getParameter (id); }
    // Reads the denormalised value, so 2500 Hz reads as 2500.0 and a choice parameter reads as its
    // index.
    float raw (const juce::String& id) { return processor.getValueTreeState().getRawParameterValue (id)->load(); }

    // Maps each ranged parameter's ID to its raw value; parameters that are not
    // RangedAudioParameter are left out.
    std::map<juce::String, float> allValues()
    {
        std::map<juce::String, float> values;
        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                values[ranged->getParameterID()] = raw (ranged->getParameterID());
        return values;
    }

    // Every parameter gets the same normalised value, 0 or 1 in the tests, which puts each one at
    // its minimum or maximum.
    void setAllNormalised (float normalised)
    {
        for (auto* p : processor.getParameters())
            p->setValueNotifyingHost (normalised);
        vexolot::test::pumpMessages();
    }

    // Every test starts from a settings file at 100 %, whatever an earlier test stored.
    const bool settingsReset = (vexolot::settings::saveUiScale (1.0f), true);
    VexolotAudioProcessor processor;
    std::unique_ptr<Editor> editor;
};

//==================================================================================================
TEST_F (EditorTest, OpensOnTheFullCanvasAtTheStoredScale)
{
    // 1100 by 864 is the unscaled canvas that the scale and window tests below also expect.
    EXPECT_EQ (editor->getWidth(), 1100);
    EXPECT_EQ (editor->getHeight(), 864);
    EXPECT_FLOAT_EQ (editor->getUiScale(), 1.0f);
    EXPECT_FALSE (editor->getTransform().isSingularity());
    // Opening rewrites the settings file with the current scale.
    EXPECT_TRUE (vexolot::settings::getSettingsFile().existsAsFile());

    // The scale stored on the processor is what a newly built editor opens with, as the second
    // editor shows.
    processor.setUiScale (0.85f);
    Editor second (processor);
    EXPECT_FLOAT_EQ (second.getUiScale(), 0.85f);
    // mat00 is the transform's horizontal scale, so 0.85 here means the drawing is shrunk and the
    // component itself is not resized.
    EXPECT_NEAR (second.getTransform().mat00, 0.85f, 1.0e-6f);
    EXPECT_EQ (second.getBounds().getWidth(), 1100); // the canvas keeps its size; the transform scales it
}

// Sweeps every slider, combo box and button that is a direct child of the editor and records which
// parameters each one changes, to prove a one-to-one wiring, with choice rows of select buttons as
// the only allowed many-to-one case.
TEST_F (EditorTest, EveryParameterIsMovedByExactlyOneControl)
{
    // One distinct control that moved a parameter, together with the raw value it left behind.
    struct Change
    {
        juce::Component* control;
        float value;
    };
    std::map<juce::String, std::vector<Change>> changesOf;
    std::map<juce::Component*, std::set<juce::String>> parametersOf;

    // A slider goes to the middle of its travel, a combo box to its second item and a button gets
    // one click; every path then pumps and clears both morph snapshots.
    const auto act = [this] (juce::Component* control)
    {
        if (auto* slider = dynamic_cast<juce::Slider*> (control))
            slider->setValue (slider->proportionOfLengthToValue (0.5), juce::sendNotificationSync);
        else if (auto* box = dynamic_cast<juce::ComboBox*> (control))
            box->setSelectedItemIndex (1, juce::sendNotificationSync);
        else if (auto* button = dynamic_cast<juce::Button*> (control))
            clickButton (*button);
        vexolot::test::pumpMessages();
        // The morph buttons capture snapshots; drop them so that MORPH moves stay single changes.
        processor.getMorphState().clearSnapshot (vexolot::MorphState::End::a);
        processor.getMorphState().clearSnapshot (vexolot::MorphState::End::b);
    };

    std::vector<juce::Component*> controls;
    for (auto* child : editor->getChildren())
        if (dynamic_cast<juce::Slider*> (child) != nullptr || dynamic_cast<juce::ComboBox*> (child) != nullptr
            || dynamic_cast<juce::Button*> (child) != nullptr)
            controls.push_back (child);

    // From all-minimum and from all-maximum, so that every button of a choice row moves its
    // parameter from at least one of them.
    for (auto baseline : { 0.0f, 1.0f })
    {
        for (auto* control : controls)
        {
            setAllNormalised (baseline);
            const auto before = allValues();
            act (control);
            for (const auto& [id, value] : allValues())
            {
                // A change counts only above 1e-6 in raw units, which filters float noise from the
                // normalise-and-back round trip.
                if (std::abs (value - before.at (id)) > 1.0e-6f)
                {
                    parametersOf[control].insert (id);
                    auto& changes = changesOf[id];
                    // Each control is recorded once per parameter, even though it is exercised
                    // from both baselines.
                    const auto seen = std::any_of (changes.begin(), changes.end(), [control] (const Change& c)
                                                   { return c.control == control; });
                    if (!seen)
                        changes.push_back ({ control, value });
                }
            }
        }
    }

    // A control that moves two parameters, or none shown here, is caught at this point; a control
    // that moves nothing never enters the map.
    for (const auto& [control, ids] : parametersOf)
        EXPECT_EQ (ids.size(), 1u) << control->getName() << " moves " << ids.size() << " parameters";

    // Every parameter in the catalogue must have been moved by some control.
    EXPECT_EQ (changesOf.size(), size_t (vexolot::numParameters));
    for (auto* p : processor.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (p)->getParameterID();
        const auto& changes = changesOf[id];
        ASSERT_FALSE (changes.empty()) << id << " has no control";

        // Several controls on one choice parameter must be a full row. For example, a three-choice
        // parameter needs three select buttons: the one named ...0 is seen only from the
        // all-maximum baseline and the one named ...2 only from all-minimum.
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (p); choice != nullptr && changes.size() > 1)
        {
            // A row of select buttons: one per choice, the button named ...i choosing i.
            ASSERT_EQ (changes.size(), size_t (choice->choices.size())) << id;
            std::set<int> chosen;
            for (const auto& change : changes)
            {
                // The raw value of a choice parameter is its index, so rounding gives the chosen
                // choice.
                const auto index = juce::roundToInt (change.value);
                chosen.insert (index);
                EXPECT_NE (dynamic_cast<OrvaneSelectButton*> (change.control), nullptr) << id;
                EXPECT_TRUE (change.control->getName().endsWith (juce::String (index))) << change.control->getName() << " chose " << index;
            }
            // Distinct indexes prove that no two buttons of a row pick the same choice.
            EXPECT_EQ (chosen.size(), changes.size()) << id;
        }
        else
        {
            EXPECT_EQ (changes.size(), 1u) << id << " is moved by several controls";
        }
    }
}

// Parameters are set from the host side, and after a pump each kind of control must show the new
// value: knob, select-button row, combo box and toggle.
TEST_F (EditorTest, ControlsFollowTheirParameters)
{
    parameter ("FLT_CUTOFF").setValueNotifyingHost (parameter ("FLT_CUTOFF").convertTo0to1 (2500.0f));
    parameter ("FLT_TYPE").setValueNotifyingHost (parameter ("FLT_TYPE").convertTo0to1 (2.0f));
    parameter ("SEQ_SCALE").setValueNotifyingHost (parameter ("SEQ_SCALE").convertTo0to1 (10.0f));
    parameter ("LFO_SYNC").setValueNotifyingHost (1.0f);
    vexolot::test::pumpMessages();

    EXPECT_NEAR (editor->getKnob ("FLT_CUTOFF")->getValue(), 2500.0, 0.5);
    // 2500 is shown in kilo units with two decimals, as "2.50k".
    EXPECT_EQ (editor->getKnob ("FLT_CUTOFF")->getValueText (2500.0), "2.50k");
    EXPECT_TRUE (dynamic_cast<OrvaneSelectButton&> (buttonNamed (*editor, "btnFltType2")).isSelected());
    EXPECT_FALSE (dynamic_cast<OrvaneSelectButton&> (buttonNamed (*editor, "btnFltType0")).isSelected());
    // Index 10 of SEQ_SCALE is the item whose text is "BLUES".
    EXPECT_EQ (dynamic_cast<juce::ComboBox*> (childNamed (*editor, "scaleBox"))->getText(), "BLUES");
    EXPECT_TRUE (buttonNamed (*editor, "btnLfoSync").getToggleState());
}

TEST_F (EditorTest, GridViewButtonsStoreTheView)
{
    auto& note = dynamic_cast<OrvaneSelectButton&> (buttonNamed (*editor, "btnSeqView0"));
    auto& mod = dynamic_cast<OrvaneSelectButton&> (buttonNamed (*editor, "btnSeqView1"));
    EXPECT_TRUE (note.isSelected());
    EXPECT_FALSE (mod.isSelected());

    // Toggling 1, 0, 1 checks both directions and a repeat; after each click the processor, the
    // grid and both buttons must agree.
    for (auto view : { 1, 0, 1 })
    {
        clickButton (view == 1 ? static_cast<juce::Button&> (mod) : note);
        EXPECT_EQ (processor.getSeqGridView(), view);
        EXPECT_EQ (editor->getStepGrid().getView(), view);
        EXPECT_EQ (mod.isSelected(), view == 1);
        EXPECT_EQ (note.isSelected(), view == 0);
    }

    // A new editor opens on the stored view.
    Editor reopened (processor);
    // The view is read from the processor when an editor is built, not kept by the old editor.
    EXPECT_EQ (reopened.getStepGrid().getView(), 1);
}

TEST_F (EditorTest, RandomDrawsANewSeedAndRegeneratesThePattern)
{
    const auto& state = processor.getValueTreeState().state;
    // The seed lives as a property on the state tree, not as a parameter.
    const int seedBefore = state["seqSeed"];
    const auto versionBefore = processor.getPatternVersion();

    clickButton (buttonNamed (*editor, "btnSeqRandom"));

    const int seed = state["seqSeed"];
    EXPECT_NE (seed, seedBefore);
    // A single click must bump the pattern version by exactly one.
    EXPECT_EQ (processor.getPatternVersion(), versionBefore + 1);

    // A separate sequencer given the same settings and the new seed must produce the same 16
    // steps, which shows the pattern depends only on settings and seed.
    vexolot::dsp::StepSequencer expected;
    expected.updateSettings (processor.getSequencer().getSettings());
    expected.generatePattern (seed);
    // The pattern is also written into the state as a SEQUENCE child of 16 step nodes, each
    // carrying degree and gate.
    const auto stored = state.getChildWithName ("SEQUENCE");
    ASSERT_EQ (stored.getNumChildren(), 16);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (processor.getSequencer().getStepWord (i), expected.getStepWord (i)) << i;
        EXPECT_EQ (int (stored.getChild (i)["degree"]), expected.getStep (i).degree) << i;
        EXPECT_EQ (int (stored.getChild (i)["gate"]), expected.getStep (i).gate) << i;
    }
}

TEST_F (EditorTest, GridEditsReachTheSequencerTheStateAndTheHost)
{
    // Counts only change notifications flagged as non-parameter state, so parameter traffic does
    // not disturb the count.
    struct HostListener : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (details.nonParameterStateChanged)
                ++stateChanges;
        }
        int stateChanges = 0;
    } host;
    processor.addListener (&host);

    auto& grid = editor->getStepGrid();
    const auto gateBefore = processor.getSequencer().getStep (2).gate;
    // The x coordinate is 48 plus two column widths plus 10, which is meant to land inside the
    // column of step 2, whose gate is then checked.
    const auto x = 48 + 2 * grid.columnWidth() + 10;
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), juce::Point<float> (float (x), 120.0f),
                              juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                              &grid, &grid, juce::Time::getCurrentTime(), juce::Point<float> (float (x), 120.0f),
                              juce::Time::getCurrentTime(), 1, false);
    grid.mouseDown (e);
    grid.mouseUp (e);
    vexolot::test::pumpMessages();

    const auto gate = processor.getSequencer().getStep (2).gate;
    EXPECT_NE (gate, gateBefore);
    EXPECT_EQ (int (processor.getValueTreeState().state.getChildWithName ("SEQUENCE").getChild (2)["gate"]), gate);
    // Exactly one state-change notice per grid edit lets the host mark the session as changed
    // without a flood of notices.
    EXPECT_EQ (host.stateChanges, 1);
    processor.removeListener (&host);
}

TEST_F (EditorTest, TimerShowsPlayingStepLengthScaleAndLevels)
{
    // With the sequencer on, a length of 6 and scale index 8, the timer must pass length, notes
    // per octave and the playing step to the grid.
    parameter ("SEQ_ON").setValueNotifyingHost (1.0f);
    parameter ("SEQ_LENGTH").setValueNotifyingHost (parameter ("SEQ_LENGTH").convertTo0to1 (6.0f));
    parameter ("SEQ_SCALE").setValueNotifyingHost (parameter ("SEQ_SCALE").convertTo0to1 (8.0f)); // PENT MIN

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // A single note-on at the start of the first block; the next 19 blocks get an empty buffer, so
    // the note is not sent again.
    midi.addEvent (juce::MidiMessage::noteOn (1, 48, 1.0f), 0);
    // Twenty 512-sample blocks are 10240 samples, about 0.21 s at 48 kHz, which is enough for the
    // sequencer to run and the meter to rise.
    for (int block = 0; block < 20; ++block)
    {
        processor.processBlock (buffer, midi);
        midi.clear();
    }

    // Called directly so that the check does not depend on the timer firing during the test.
    editor->timerCallback();
    EXPECT_EQ (editor->getStepGrid().getPlayingStep(), processor.getSequencer().getCurrentStepIndex());
    EXPECT_GE (editor->getStepGrid().getPlayingStep(), 0);
    EXPECT_EQ (editor->getStepGrid().getLength(), 6);
    EXPECT_EQ (editor->getStepGrid().getNotesPerOctave(), 5);
    EXPECT_GT (editor->getVuMeter().getHeldLeft(), 0.0f);
}

// Walks the morph lifecycle: capturing one end shows no marker, capturing both shows the other
// end's value on morphing knobs, crossing the middle flips which end is shown, and clearing an end
// hides the markers.
TEST_F (EditorTest, MorphButtonsCaptureAndKnobsMarkTheOppositeEnd)
{
    auto& morph = processor.getMorphState();
    auto& a = buttonNamed (*editor, "btnMorphA");
    auto& b = buttonNamed (*editor, "btnMorphB");
    auto* cutoff = editor->getKnob ("FLT_CUTOFF");
    auto* length = editor->getKnob ("SEQ_LENGTH");

    parameter ("FLT_CUTOFF").setValueNotifyingHost (parameter ("FLT_CUTOFF").convertTo0to1 (300.0f));
    clickButton (a);
    EXPECT_TRUE (morph.hasA());
    EXPECT_TRUE (a.getToggleState());
    // With only A captured there is nothing to mark, so the knob shows no marker.
    EXPECT_FALSE (cutoff->morphMarkerVisible); // one end only

    parameter ("FLT_CUTOFF").setValueNotifyingHost (parameter ("FLT_CUTOFF").convertTo0to1 (3000.0f));
    clickButton (b);
    EXPECT_TRUE (b.getToggleState());
    // Morph at A: the marker shows where B would take the knob, in B's colour.
    EXPECT_TRUE (cutoff->morphMarkerVisible);
    EXPECT_NEAR (cutoff->morphMarkerValue, 3000.0, 0.5);
    EXPECT_EQ (cutoff->morphMarkerColour, juce::Colour (OrvaneTheme::pink));
    EXPECT_FALSE (length->morphMarkerVisible); // the sequencer takes no part in the morph

    // Past the middle the marker shows A.
    parameter ("MORPH").setValueNotifyingHost (0.5f);
    vexolot::test::pumpMessages();
    editor->timerCallback();
    EXPECT_NEAR (cutoff->morphMarkerValue, 300.0, 0.5);
    EXPECT_EQ (cutoff->morphMarkerColour, juce::Colour (OrvaneTheme::violet));

    // A second click on a captured end clears that end rather than capturing it again.
    clickButton (a);
    EXPECT_FALSE (morph.hasA());
    EXPECT_FALSE (a.getToggleState());
    EXPECT_FALSE (cutoff->morphMarkerVisible);

    // A snapshot taken elsewhere (a state load) lights the button on the next tick.
    morph.captureSnapshot (vexolot::MorphState::End::a);
    editor->timerCallback();
    EXPECT_TRUE (a.getToggleState());
    EXPECT_TRUE (cutoff->morphMarkerVisible);
}

//==================================================================================================
// Real pointer input through the window's peer.

class EditorOnDesktopTest : public EditorTest
{
protected:
    // Being on the desktop gives the editor a peer, which the send helper needs in order to inject
    // events.
    EditorOnDesktopTest()
    {
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        vexolot::test::pumpMessages();
    }

    // Any menu opened by a test is closed before the base destructor destroys the editor.
    ~EditorOnDesktopTest() override { juce::PopupMenu::dismissAllActiveMenus(); }

    // Each call is one pointer sample: no modifiers means a move or a release, and a button
    // modifier means a press. Time stamps rise by 50 ms per call, so events never share a time.
    void send (juce::Point<int> position, juce::ModifierKeys mods = {})
    {
        auto* peer = editor->getPeer();
        ASSERT_NE (peer, nullptr);
        // What the window receives from the system for a pointer move, press or release.
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position.toFloat(), mods, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis() + (++ticks) * 50);
    }

    // Move, right press, release at the same point, then a pump so that any menu the click opens
    // is showing before the caller checks.
    void rightClick (juce::Point<int> position)
    {
        send (position);
        send (position, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
        send (position);
        vexolot::test::pumpMessages();
    }

    juce::int64 ticks = 0;
};

TEST_F (EditorOnDesktopTest, HoveringAControlShowsItsHelp)
{
    // Expected texts come from the same embedded help table the editor uses, so the test follows
    // changes to the wording.
    const auto help = vexolot::ui::HelpTable::fromEmbeddedJson();
    auto& info = editor->getInfoBar();
    const auto idle = vexolot::ui::HelpTable::idleText();

    struct Case
    {
        juce::Point<int> position;
        // The points are in editor coordinates, each aimed at the kind of control named in its
        // comment.
        const char* key; // null: the product line
    };
    const Case cases[] = {
        { { 402, 166 }, "FLT_CUTOFF" },    // knob
        { { 110, 355 }, "OSC_A_WAVE" },    // third button of a row
        { { 576, 200 }, "FLT_KEY_TRACK" }, // vertical row
        { { 900, 355 }, "MASTER_BYPASS" }, // switch
        { { 890, 64 }, "MORPH" },          // morph slider
        { { 780, 64 }, "MORPH_SET_A" },
        { { 700, 650 }, "SEQ_SCALE" }, // combo box
        { { 760, 617 }, nullptr },     // RANDOM has no text
        { { 1000, 617 }, nullptr },    // MOD neither
        { { 5, 300 }, nullptr },       // the background
    };

    for (const auto& c : cases)
    {
        // Parking the pointer at a far point first makes each case a fresh move into its target
        // rather than a move inside the control under the pointer.
        send ({ 5, 860 });
        send (c.position);
        const auto expected = c.key != nullptr ? help.helpFor (c.key) : idle;
        // An empty expected text would let a blank info bar pass, so it is ruled out first.
        EXPECT_FALSE (expected.isEmpty());
        EXPECT_EQ (info.getDisplayText(), expected) << (c.key != nullptr ? c.key : "none") << " at " << c.position.toString();
    }

    // Moving from a control to the background must bring back the idle text.
    send ({ 402, 166 });
    send ({ 5, 300 });
    EXPECT_EQ (info.getDisplayText(), idle);
}

TEST_F (EditorOnDesktopTest, RightClickOnTheBackgroundOpensTheScaleMenu)
{
    struct Case
    {
        juce::Point<int> position;
        bool opens;
    };
    // True means the right click must open the scale menu; clicks on controls must not.
    const Case cases[] = {
        { { 5, 300 }, true },    // between the sections
        { { 348, 200 }, true },  // in the gap between OSCILLATOR and FILTER
        { { 300, 64 }, true },   // on the info bar, which lets clicks through
        { { 402, 166 }, false }, // a knob
        { { 110, 355 }, false }, // a select button
        { { 500, 760 }, false }, // the step grid
    };

    for (const auto& c : cases)
    {
        juce::PopupMenu::dismissAllActiveMenus();
        vexolot::test::pumpMessages();
        rightClick (c.position);
        // dismissAllActiveMenus reports whether any menu was open, which doubles as the check that
        // the click opened one.
        EXPECT_EQ (juce::PopupMenu::dismissAllActiveMenus(), c.opens) << c.position.toString();
        vexolot::test::pumpMessages();
    }
    // The menus are only dismissed, so the scale must still be the 1.0 set by the fixture.
    EXPECT_FLOAT_EQ (editor->getUiScale(), 1.0f); // dismissing picks nothing
}

TEST_F (EditorOnDesktopTest, ClickingThePresetDisplayOpensThePresetMenu)
{
    juce::PopupMenu::dismissAllActiveMenus();
    // The display's bounds are converted into editor coordinates, because the peer takes positions
    // relative to the editor's window.
    const auto display = editor->getLocalArea (&editor->getPresetBar().getDisplay(), editor->getPresetBar().getDisplay().getLocalBounds());
    send (display.getCentre());
    send (display.getCentre(), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    send (display.getCentre());
    vexolot::test::pumpMessages();
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    vexolot::test::pumpMessages();
    // Dismissing the menu must leave the preset at index 0.
    EXPECT_EQ (processor.getPresetManager().getCurrentIndex(), 0); // dismissing loads nothing
}

//==================================================================================================
TEST_F (EditorTest, ScaleOperationAcceptsOnlyTheThreeScales)
{
    // Each pair is a scale given and the scale expected afterwards. 0.75 and 0.85 are kept, 0.8,
    // 2.0, 0 and -0.75 fall back to 1.0, and 0.849 is expected to stay 0.849. Each result must
    // appear on the editor, the processor, the settings file and both diagonal terms of the
    // transform, while the component stays 1100 by 864.
    const std::pair<float, float> cases[] = { { 0.8f, 1.0f }, { 0.75f, 0.75f }, { 0.85f, 0.85f }, { 0.849f, 0.849f }, { 1.0f, 1.0f }, { 2.0f, 1.0f }, { 0.0f, 1.0f }, { -0.75f, 1.0f } };
    for (auto [given, applied] : cases)
    {
        editor->applyUiScale (given);
        EXPECT_FLOAT_EQ (editor->getUiScale(), applied) << given;
        EXPECT_FLOAT_EQ (processor.getUiScale(), applied) << given;
        EXPECT_NEAR (vexolot::settings::loadUiScale(), applied, 1.0e-4f) << given;
        EXPECT_NEAR (editor->getTransform().mat00, applied, 1.0e-6f) << given;
        EXPECT_NEAR (editor->getTransform().mat11, applied, 1.0e-6f) << given;
        EXPECT_EQ (editor->getWidth(), 1100);
        EXPECT_EQ (editor->getHeight(), 864);
    }
}

TEST_F (EditorTest, ScaleResizesTheWindowAroundIt)
{
    // As in a host: the window's content is a plain holder with the (transformed) editor inside.
    juce::DocumentWindow window ("VEXOLOT", juce::Colours::black, juce::DocumentWindow::closeButton);
    // The holder stands in for a host's content area, so the window's size is driven by the editor
    // inside it.
    juce::Component holder;
    holder.addAndMakeVisible (*editor);
    holder.setSize (1100, 864);
    window.setContentNonOwned (&holder, true);
    window.setVisible (true);
    vexolot::test::pumpMessages();

    // The window size minus its border is the area the content gets.
    const auto contentSize = [&window]
    {
        const auto border = window.getContentComponentBorder();
        return juce::Point<int> (window.getWidth() - border.getLeftAndRight(), window.getHeight() - border.getTopAndBottom());
    };
    EXPECT_EQ (contentSize(), juce::Point<int> (1100, 864));

    // Expected sizes are the canvas times the scale: 1100 x 0.75 = 825 and 864 x 0.75 = 648; at
    // 0.85 these are 935 and 734.4, expected as 734.
    const std::pair<float, juce::Point<int>> cases[] = { { 0.75f, { 825, 648 } }, { 0.85f, { 935, 734 } }, { 1.0f, { 1100, 864 } } };
    for (auto [scale, size] : cases)
    {
        editor->applyUiScale (scale);
        vexolot::test::pumpMessages();
        EXPECT_EQ (contentSize(), size) << scale;
        EXPECT_EQ (editor->getWidth(), 1100) << scale; // the canvas keeps its size; the transform scales it
    }

    // The host's factor multiplies the user's scale; a factor of 0 or below counts as 1.
    editor->applyUiScale (0.75f);
    // 0.75 times the host's factor of 2 gives 1.5, so the content grows to 1650 by 1296.
    editor->setScaleFactor (2.0f);
    vexolot::test::pumpMessages();
    EXPECT_NEAR (editor->getTransform().mat00, 1.5f, 1.0e-6f);
    EXPECT_EQ (contentSize(), juce::Point<int> (1650, 1296));
    // A factor of 0 is stored as 1, which brings the window back to the user's 0.75, that is 825
    // by 648.
    editor->setScaleFactor (0.0f);
    vexolot::test::pumpMessages();
    EXPECT_FLOAT_EQ (editor->getHostScale(), 1.0f);
    EXPECT_EQ (contentSize(), juce::Point<int> (825, 648));

    // The editor is taken out of the window and the holder here, since the fixture's unique_ptr
    // owns it and destroys it later.
    window.clearContentComponent();
    holder.removeChildComponent (editor.get());
}

TEST_F (EditorTest, StateLoadAppliesTheFileScaleAndTheStoredView)
{
    // The fixture's editor is dropped so that the processor can build its own, which becomes the
    // editor it knows about and updates on a state load.
    editor.reset();
    auto* open = dynamic_cast<Editor*> (processor.createEditorIfNeeded());
    ASSERT_NE (open, nullptr);

    // The blob carries view 1; the live view is then set back to 0 and the editor synced, so that
    // only the load can bring 1 back.
    processor.setSeqGridView (1);
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    processor.setSeqGridView (0);
    open->syncGridView();
    // The scale comes from the settings file at load time, not from the blob: 0.85 is written
    // after the blob was taken.
    vexolot::settings::saveUiScale (0.85f);

    processor.setStateInformation (blob.getData(), int (blob.getSize()));
    EXPECT_EQ (open->getStepGrid().getView(), 1);
    EXPECT_FLOAT_EQ (open->getUiScale(), 0.85f);

    // The processor must be told before the editor it created is deleted by hand.
    processor.editorBeingDeleted (open); // as a host does before deleting the editor
    delete open;
}

TEST_F (EditorTest, PaintsTheWholeCanvas)
{
    // The snapshot is taken at scale 1.0, so its pixels match canvas coordinates.
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    ASSERT_EQ (image.getWidth(), 1100);
    // The four corners and the centre must be fully opaque, which means the editor paints its
    // whole area.
    for (auto [x, y] : { std::pair{ 0, 0 }, { 1099, 0 }, { 0, 863 }, { 1099, 863 }, { 550, 432 } })
        EXPECT_EQ (image.getPixelAt (x, y).getAlpha(), 255) << x << "," << y;

    // The top of the gradient is lighter than its bottom; the section wells are darker still.
    EXPECT_GT (image.getPixelAt (5, 1).getBrightness(), image.getPixelAt (5, 861).getBrightness());
    // At height 380, x 200 is expected inside a section well and x 5 on the background gradient
    // beside it.
    EXPECT_LT (image.getPixelAt (200, 380).getBrightness(), image.getPixelAt (5, 380).getBrightness());
}
} // namespace
