/*
 * Tests the preset bar component in two setups. The first uses FakeSource, an in-memory preset
 * list with three factory entries, one named user entry and one unnamed user entry, which records
 * loads, saves and deletes so each test can check what the bar asked for. clickButton drives
 * buttons with a synthetic press and release, and itemsOf flattens the bar's popup menu into plain
 * records. The second setup uses the real preset manager and a test processor, with a temporary
 * user folder wiped before and after each test. The bar keeps in step with its source through the
 * source's onPresetChanged callback, which it sets while alive and clears when destroyed.
 */
#include "presets/PresetBar.h"
#include "presets/PresetManager.h"

#include "TestHelpers.h"
#include "TestProcessor.h"

#include <gtest/gtest.h>

using orvane::PresetBar;

namespace
{
/** A preset list held in memory that records what the bar asks of it. */
class FakeSource final : public orvane::PresetSource
{
public:
    int getNumPresets() const override { return names.size(); }
    int getNumFactoryPresets() const override { return factoryCount; }
    int getCurrentIndex() const override { return current; }
    juce::String getPresetName (int index) const override { return names[index]; }
    juce::String getCurrentPresetName() const override { return getPresetName (current); }
    bool isFactoryPreset (int index) const override { return index >= 0 && index < factoryCount; }
    // Adding the list size before subtracting keeps the operand non-negative. From index 0 with
    // five names this gives (0 + 5 - 1) % 5 = 4, the last entry.
    void previousPreset() override { loadPreset ((current + names.size() - 1) % names.size()); }
    void nextPreset() override { loadPreset ((current + 1) % names.size()); }
    // Every load is recorded and notified, which is how the bar learns of selections made through
    // its own buttons and menu.
    void loadPreset (int index) override
    {
        current = index;
        loads.add (index);
        notify();
    }
    // Records the name exactly as given and always succeeds, so tests can check that the bar trims
    // names before passing them on.
    bool saveUserPreset (const juce::String& name) override
    {
        saved.add (name);
        return true;
    }
    bool deleteCurrentPreset() override
    {
        ++deletes;
        return true;
    }
    bool isModified() const override { return modified; }
    bool canSaveUserPresets() const override { return canSave; }
    bool supportsImportExport() const override { return importExport; }
    juce::String getFileWildcard() const override { return "*.xml"; }

    // Tests call this after changing fields directly, standing in for the callback a real source
    // fires.
    void notify()
    {
        if (onPresetChanged)
            onPresetChanged();
    }

    // Index 3 is the first user preset, and index 4 has an empty name, which the bar must show as
    // (no preset). StringArray's operator[] returns an empty string for an out-of-range index, so
    // getPresetName(-1) is empty.
    juce::StringArray names{ "01 ONE", "02 TWO", "03 THREE", "Mine", "" };
    int factoryCount = 3;
    int current = 0;
    bool modified = false, canSave = true, importExport = false;
    juce::Array<int> loads;
    juce::StringArray saved;
    int deletes = 0;
};

/** Clicks a button as the mouse would (press and release over it). */
void clickButton (juce::Button& button)
{
    // The centre serves as both the event position and the press position, so the release lies
    // inside the button and completes a click.
    const auto centre = button.getLocalBounds().getCentre().toFloat();
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), centre,
                              juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                              &button, &button, juce::Time::getCurrentTime(), centre, juce::Time::getCurrentTime(), 1, false);
    // Button's handlers are protected; the component interface is how the framework calls them.
    auto& component = static_cast<juce::Component&> (button);
    component.mouseDown (e);
    component.mouseUp (e);
}

// Collects visible children in child order, so two snapshots compare equal only when the same
// components are shown.
std::vector<juce::Component*> visibleChildren (PresetBar& bar)
{
    std::vector<juce::Component*> shown;
    for (auto* child : bar.getChildren())
        if (child->isVisible())
            shown.push_back (child);
    return shown;
}

struct MenuItem
{
    int id;
    juce::String text;
    bool ticked, header, separator;
};

// Walks the menu top to bottom, keeping each item's id, text, tick and whether it is a section
// header or separator.
std::vector<MenuItem> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuItem> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back ({ item.itemID, item.text, item.isTicked, item.isSectionHeader, item.isSeparator });
    }
    return items;
}

class PresetBarTest : public testing::Test
{
protected:
    PresetBarTest() { bar.setSize (800, 28); }

    FakeSource source;
    // Declared after source, so the bar is built from an initialised source and destroyed before
    // it.
    PresetBar bar{ source };
};

TEST_F (PresetBarTest, LaysOutARightAlignedRow)
{
    // At 300 × 50 the row is centred vertically at y = (50 - 28) / 2 = 11 and packed against the
    // right edge. It takes 22 + 6 + 120 + 6 + 22 + 6 + 50 + 6 + 50 = 288 pixels, leaving x = 12
    // for the previous button. The name editor sits one pixel inside the display, and the question
    // label spans from the previous button to the save button, 194 - 12 = 182 wide.
    bar.setSize (300, 50);
    EXPECT_EQ (bar.getPreviousButton().getBounds(), juce::Rectangle<int> (12, 11, 22, 28));
    EXPECT_EQ (bar.getDisplay().getBounds(), juce::Rectangle<int> (40, 11, 120, 28));
    EXPECT_EQ (bar.getNameEditor().getBounds(), juce::Rectangle<int> (40, 12, 120, 26));
    EXPECT_EQ (bar.getNextButton().getBounds(), juce::Rectangle<int> (166, 11, 22, 28));
    EXPECT_EQ (bar.getSaveButton().getBounds(), juce::Rectangle<int> (194, 11, 50, 28));
    EXPECT_EQ (bar.getDeleteButton().getBounds(), juce::Rectangle<int> (250, 11, 50, 28));
    EXPECT_EQ (bar.getQuestionLabel().getBounds(), juce::Rectangle<int> (12, 11, 182, 28));

    // In the editor's header the row fills the height and the display takes the spare width.
    bar.setSize (800, 28);
    // At 800 × 28 the display ends at 344 + 316 = 660. The gaps and the next, save and delete
    // buttons add 6 + 22 + 6 + 50 + 6 + 50 = 140, reaching 800.
    EXPECT_EQ (bar.getDisplay().getBounds(), juce::Rectangle<int> (344, 0, 316, 28));
    EXPECT_EQ (bar.getDeleteButton().getRight(), 800);
}

TEST_F (PresetBarTest, BadgeNamesTheListAndPosition)
{
    // Factory entries show F and their one-based index. User entries show U and their one-based
    // position after the factory ones, so index 3 with three factory presets is U01. An index of
    // -1 shows ---.
    const std::pair<int, const char*> cases[] = { { -1, "---" }, { 0, "F01" }, { 2, "F03" }, { 3, "U01" }, { 4, "U02" } };
    for (auto [index, badge] : cases)
    {
        source.current = index;
        EXPECT_EQ (bar.getBadgeText(), badge) << index;
    }

    source.current = 4; // a preset with an empty name
    EXPECT_EQ (bar.getDisplayName(), "(no preset)");
}

TEST_F (PresetBarTest, DeleteIsEnabledOnlyOnUserPresets)
{
    struct Case
    {
        int index;
        bool canSave, enabled;
    };
    // Delete is enabled only for user entries, and only while the source can save, as the last
    // case with index 3 shows.
    const Case cases[] = { { 0, true, false }, { 2, true, false }, { 3, true, true }, { 4, true, true }, { 3, false, false } };
    for (const auto& c : cases)
    {
        source.current = c.index;
        source.canSave = c.canSave;
        source.notify(); // the source reports every change of list or selection
        EXPECT_EQ (bar.getDeleteButton().isEnabled(), c.enabled) << c.index;
    }

    // Browsing refreshes through the source's callback.
    source.canSave = true;
    source.current = 2;
    source.notify();
    // From index 2 the next button loads 3, the first user entry, and the callback fired by that
    // load enables delete; going back disables it again.
    clickButton (bar.getNextButton());
    EXPECT_EQ (source.current, 3);
    EXPECT_TRUE (bar.getDeleteButton().isEnabled());
    clickButton (bar.getPreviousButton());
    EXPECT_FALSE (bar.getDeleteButton().isEnabled());
}

TEST_F (PresetBarTest, SaveIsDisabledWhenTheSourceCannotSave)
{
    source.canSave = false;
    // The read-only bar is built after canSave was cleared. The fixture's bar was built earlier
    // and not notified since, so its save button stays enabled.
    PresetBar readOnly (source);
    EXPECT_FALSE (readOnly.getSaveButton().isEnabled());
    EXPECT_TRUE (bar.getSaveButton().isEnabled());
}

TEST_F (PresetBarTest, DeleteAsksFirstAndOnlyYesDeletes)
{
    source.current = 3;
    source.notify();
    // The normal set of visible children, compared against once the confirmation closes.
    const auto normal = visibleChildren (bar);

    clickButton (bar.getDeleteButton());
    EXPECT_EQ (bar.getQuestionLabel().getText(), "DELETE  \"Mine\"  ?");
    EXPECT_TRUE (bar.getQuestionLabel().isVisible());
    EXPECT_TRUE (bar.getYesButton().isVisible());
    EXPECT_TRUE (bar.getNoButton().isVisible());
    EXPECT_FALSE (bar.getDisplay().isVisible());
    EXPECT_FALSE (bar.getDeleteButton().isVisible());
    // While asking, only the question label and the yes and no buttons are shown.
    EXPECT_EQ (visibleChildren (bar).size(), 3u);

    clickButton (bar.getNoButton());
    EXPECT_EQ (source.deletes, 0);
    // No deletes nothing and restores the normal row; Yes below deletes once and restores it too.
    EXPECT_EQ (visibleChildren (bar), normal);

    clickButton (bar.getDeleteButton());
    clickButton (bar.getYesButton());
    EXPECT_EQ (source.deletes, 1);
    EXPECT_EQ (visibleChildren (bar), normal);

    // An empty name is asked about as "(no preset)".
    source.current = 4;
    source.notify();
    clickButton (bar.getDeleteButton());
    EXPECT_EQ (bar.getQuestionLabel().getText(), "DELETE  \"(no preset)\"  ?");
}

TEST_F (PresetBarTest, DeleteOnAFactoryPresetDoesNothingEvenWhenEnabled)
{
    source.current = 1;
    // The selection changed without a notify and the button is forced on. So the bar must check
    // the selected entry itself on click rather than rely on the button's enabled state.
    bar.getDeleteButton().setEnabled (true); // as a source that allowed it might leave it
    const auto normal = visibleChildren (bar);
    clickButton (bar.getDeleteButton());
    EXPECT_EQ (visibleChildren (bar), normal);
    EXPECT_FALSE (bar.getQuestionLabel().isVisible());
}

TEST_F (PresetBarTest, SaveTakesATrimmedNameAndIgnoresBlankOnes)
{
    auto& editor = bar.getNameEditor();
    const auto returnKey = juce::KeyPress (juce::KeyPress::returnKey);
    const auto escapeKey = juce::KeyPress (juce::KeyPress::escapeKey);

    struct Case
    {
        juce::String typed;
        juce::KeyPress key;
        juce::String expectedSave; // empty: nothing saved
    };
    const Case cases[] = {
        { "   ", returnKey, {} },
        { "", returnKey, {} },
        { "  Acid Line 2 ", returnKey, "Acid Line 2" },
        { "Not this", escapeKey, {} },
    };

    for (const auto& c : cases)
    {
        source.saved.clear();
        // Each case reopens the editor, which must start empty even after text was typed in the
        // previous case.
        clickButton (bar.getSaveButton());
        EXPECT_TRUE (editor.isVisible());
        EXPECT_FALSE (bar.getDisplay().isVisible());
        EXPECT_TRUE (editor.isEmpty());

        editor.setText (c.typed, false);
        editor.keyPressed (c.key);
        vexolot::test::pumpMessages(); // the editor reports Return and Escape asynchronously

        EXPECT_FALSE (editor.isVisible()) << c.typed;
        EXPECT_TRUE (bar.getDisplay().isVisible()) << c.typed;
        // Return with a blank name and Escape with any text both close the editor without saving.
        // Return with other text saves it with surrounding spaces trimmed.
        if (c.expectedSave.isEmpty())
            EXPECT_TRUE (source.saved.isEmpty()) << c.typed;
        else
            EXPECT_EQ (source.saved, juce::StringArray (c.expectedSave));
    }
}

TEST_F (PresetBarTest, MenuListsBothSectionsAndMapsChoicesToIndices)
{
    source.current = 3;
    auto items = itemsOf (bar.createPresetMenu());

    // One FACTORY header, three factory entries, a separator, a USER header and two user entries.
    ASSERT_EQ (items.size(), 1u + 3u + 1u + 1u + 2u);
    EXPECT_TRUE (items[0].header);
    EXPECT_EQ (items[0].text, "FACTORY");
    EXPECT_EQ (items[1].text, "F01  01 ONE");
    // Factory ids are index + 1 and user ids are 1001 + position among user entries. So no preset
    // id is 0, the result the menu gives on dismissal.
    EXPECT_EQ (items[1].id, 1);
    EXPECT_EQ (items[3].id, 3);
    EXPECT_TRUE (items[4].separator);
    EXPECT_TRUE (items[5].header);
    EXPECT_EQ (items[5].text, "USER");
    EXPECT_EQ (items[6].text, "U01  Mine");
    EXPECT_EQ (items[6].id, 1001);
    EXPECT_TRUE (items[6].ticked);
    EXPECT_FALSE (items[1].ticked);
    EXPECT_EQ (items[7].id, 1002);

    // handleMenuResult maps ids back to indices: 1 to 0, 3 to 2, 1001 to 3 and 1002 to 4.
    const std::pair<int, int> choices[] = { { 1, 0 }, { 3, 2 }, { 1001, 3 }, { 1002, 4 } };
    for (auto [id, index] : choices)
    {
        bar.handleMenuResult (id);
        EXPECT_EQ (source.current, index) << id;
    }
    source.loads.clear();
    bar.handleMenuResult (0); // dismissed
    EXPECT_TRUE (source.loads.isEmpty());

    // With import and export supported, Export current... with id 2001 and Import... with id 2002
    // become the last two items.
    source.importExport = true;
    items = itemsOf (bar.createPresetMenu());
    EXPECT_EQ (items.back().text, "Import...");
    EXPECT_EQ (items.back().id, 2002);
    EXPECT_EQ (items[items.size() - 2].text, "Export current...");
    EXPECT_EQ (items[items.size() - 2].id, 2001);
}

TEST_F (PresetBarTest, ForgetsTheSourceCallbackWhenDestroyed)
{
    {
        PresetBar temporary (source);
        // The bar installs the source's callback while it lives and clears it on destruction, so
        // the source never calls into a destroyed bar.
        EXPECT_TRUE (static_cast<bool> (source.onPresetChanged));
    }
    EXPECT_FALSE (static_cast<bool> (source.onPresetChanged));
}

//==================================================================================================
// With the real preset store.

class PresetBarWithManagerTest : public testing::Test
{
protected:
    // The folder is deleted first so no user presets from an earlier run are listed, and preset 0
    // is loaded so every test starts on a known selection.
    PresetBarWithManagerTest()
    {
        folder.deleteRecursively();
        bar.setSize (800, 28);
        manager.loadPreset (0);
    }
    ~PresetBarWithManagerTest() override { folder.deleteRecursively(); }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("vexolot-presetbar-test");
    vexolot::test::TestProcessor processor;
    // Declared after folder and processor because members are built in declaration order, and the
    // manager is given the processor's parameter state and the folder.
    vexolot::PresetManager manager{ processor.apvts, folder };
    PresetBar bar{ manager };
};

TEST_F (PresetBarWithManagerTest, FactoryOnlyMenuPicksTheFifthPreset)
{
    const auto items = itemsOf (bar.createPresetMenu());
    // With no user presets the menu is the FACTORY header plus 32 entries, with no separator or
    // USER section.
    ASSERT_EQ (items.size(), 33u);
    EXPECT_EQ (items[1].text, "F01  01 ACID RIFF 303");
    for (const auto& item : items)
        EXPECT_NE (item.text, "USER");

    // Item 5 has id 5, which maps to index 4, the fifth factory preset.
    bar.handleMenuResult (items[5].id);
    EXPECT_EQ (manager.getCurrentIndex(), 4);
    EXPECT_EQ (manager.getCurrentPresetName(), "05 SOFT ACID");
    EXPECT_EQ (bar.getBadgeText(), "F05");
    EXPECT_FALSE (bar.getDeleteButton().isEnabled());
}

TEST_F (PresetBarWithManagerTest, SavedUserPresetBecomesU01AndCanBeDeleted)
{
    clickButton (bar.getSaveButton());
    // A blank name is refused, so no preset is added and no file written.
    bar.getNameEditor().setText ("     ", false);
    bar.getNameEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    vexolot::test::pumpMessages();
    EXPECT_EQ (manager.getNumPresets(), 32);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*.xml"), 0);

    clickButton (bar.getSaveButton());
    bar.getNameEditor().setText ("My Bass", false);
    bar.getNameEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    vexolot::test::pumpMessages();
    EXPECT_EQ (manager.getNumPresets(), 33);
    EXPECT_EQ (bar.getBadgeText(), "U01");
    EXPECT_TRUE (bar.getDeleteButton().isEnabled());

    clickButton (bar.getDeleteButton());
    EXPECT_EQ (bar.getQuestionLabel().getText(), "DELETE  \"My Bass\"  ?");
    clickButton (bar.getYesButton());
    EXPECT_EQ (manager.getNumPresets(), 32);
    // Deleting the only user preset moves the selection to the last factory preset. The badge then
    // reads F32 and delete is disabled again.
    EXPECT_EQ (bar.getBadgeText(), "F32");
    EXPECT_FALSE (bar.getDeleteButton().isEnabled());
    EXPECT_TRUE (bar.getDisplay().isVisible());
}
} // namespace
