#pragma once

#include "PresetSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace orvane
{
/** The header strip for browsing, saving and deleting presets: an LCD-style display that opens the
    preset menu, chevrons to step through the list, SAVE (type a name) and DEL (with a YES / NO
    question). Talks to presets only through a PresetSource. Message thread only. */
class PresetBar : public juce::Component, public juce::Timer
{
public:
    /** The LCD-style display: badge, current name, modified mark; a click opens the preset menu. */
    class LcdDisplay : public juce::Component
    {
    public:
        /** A display drawing the bar's current preset. */
        explicit LcdDisplay (PresetBar& owner);

        /** True while the pointer is over the display. */
        bool isHovered() const noexcept { return hovered; }

        /** @internal */
        void paint (juce::Graphics& g) override;
        /** @internal */
        void mouseEnter (const juce::MouseEvent&) override;
        /** @internal */
        void mouseExit (const juce::MouseEvent&) override;
        /** @internal */
        void mouseDown (const juce::MouseEvent&) override;

    private:
        PresetBar& bar;
        bool hovered = false;
    };

    /** A borderless "<" or ">" button. */
    class ChevronButton : public juce::Button
    {
    public:
        /** A button drawing this glyph ("<" or ">"). */
        explicit ChevronButton (const juce::String& glyph);

        /** @internal */
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        juce::String glyph;
    };

    /** A stamp-like text button in one of four styles. */
    class StampButton : public juce::Button
    {
    public:
        /** Button styles: their stripe and text colours. */
        enum Style
        {
            save = 0,
            del = 1,
            yes = 2,
            no = 3
        };

        /** A button with this label and style. */
        StampButton (const juce::String& label, int style);

        /** @internal */
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        juce::String label;
        int style = save;
    };

    /** The colours and fonts of the preset menu. */
    class MenuLook : public juce::LookAndFeel_V4
    {
    public:
        MenuLook();

        /** @internal */
        void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
        /** @internal */
        void drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                         const juce::String& sectionName) override;
        /** @internal */
        juce::Font getPopupMenuFont() override;
    };

    /** Menu item IDs: factory presets from 1, user presets from 1001, then export and import. */
    static constexpr int firstFactoryItemId = 1;
    static constexpr int firstUserItemId = 1001;
    static constexpr int exportItemId = 2001;
    static constexpr int importItemId = 2002;

    /** A bar working on this source; installs itself as the source's onPresetChanged. */
    explicit PresetBar (PresetSource& source);
    ~PresetBar() override;

    /** Re-reads the source: DEL availability and the display. */
    void refresh();

    /** Builds the preset menu for the current list. */
    juce::PopupMenu createPresetMenu();
    /** Opens the preset menu asynchronously under the display. */
    void showPresetMenu();
    /** Carries out a menu choice (0 = dismissed). */
    void handleMenuResult (int itemId);

    /** The badge text of the current preset: "---", "F01".. or "U01".. */
    juce::String getBadgeText() const;
    /** The current preset's name, or "(no preset)". */
    juce::String getDisplayName() const;

    /** Switches to naming: the name editor replaces the display. */
    void beginSave();
    /** Switches to the delete question; does nothing for a factory preset. */
    void beginDelete();

    /** The children, for the owner's tests and layout checks. */
    LcdDisplay& getDisplay() noexcept { return display; }
    /** @copydoc getDisplay */
    juce::Button& getPreviousButton() noexcept { return previousButton; }
    /** @copydoc getDisplay */
    juce::Button& getNextButton() noexcept { return nextButton; }
    /** @copydoc getDisplay */
    juce::Button& getSaveButton() noexcept { return saveButton; }
    /** @copydoc getDisplay */
    juce::Button& getDeleteButton() noexcept { return deleteButton; }
    /** @copydoc getDisplay */
    juce::Button& getYesButton() noexcept { return yesButton; }
    /** @copydoc getDisplay */
    juce::Button& getNoButton() noexcept { return noButton; }
    /** @copydoc getDisplay */
    juce::TextEditor& getNameEditor() noexcept { return nameEditor; }
    /** @copydoc getDisplay */
    juce::Label& getQuestionLabel() noexcept { return questionLabel; }

    /** @internal */
    void paint (juce::Graphics&) override {}
    /** @internal */
    void resized() override;
    /** Polls the source's modified flag. */
    void timerCallback() override;

private:
    void finishNaming (bool save);
    void showNormalState();
    void startExport();
    void startImport();
    juce::File documentsFolder() const;

    PresetSource* source = nullptr;
    LcdDisplay display{ *this };
    ChevronButton previousButton{ "<" };
    ChevronButton nextButton{ ">" };
    StampButton saveButton{ "SAVE", StampButton::save };
    StampButton deleteButton{ "DEL", StampButton::del };
    StampButton yesButton{ "YES", StampButton::yes };
    StampButton noButton{ "NO", StampButton::no };
    juce::TextEditor nameEditor;
    juce::Label questionLabel;
    MenuLook menuLook;
    std::unique_ptr<juce::FileChooser> fileChooser;
    bool lastModified = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBar)
};
} // namespace orvane
