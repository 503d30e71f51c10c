#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** The editor's fonts and shared colours: every widget takes its look from here. */
namespace OrvaneTheme
{
/** Section colour of OSCILLATOR, FILTER, MASTER, AMP ENVELOPE and LFO; focus and highlight colour. */
inline constexpr juce::uint32 accentBlue = 0xff378add;
/** Combo box and popup menu text. */
inline constexpr juce::uint32 textBright = 0xffeef4fb;
/** Disabled and idle text and marks. */
inline constexpr juce::uint32 textMuted = 0xff4a6070;
/** Idle outline and ring of toggle buttons. */
inline constexpr juce::uint32 outline = 0xff3c4a5c;
/** Combo box outline and popup separators. */
inline constexpr juce::uint32 separator = 0xff2a2e33;
/** Popup menu background, logo tile, halo of the knobs' morph marker. */
inline constexpr juce::uint32 panelDeep = 0xff0d1218;
/** Combo box background. */
inline constexpr juce::uint32 comboFill = 0xff14181e;
/** Slider background and track. */
inline constexpr juce::uint32 trackFill = 0xff18181c;
/** Section colour of DISTORTION; default LED colour and the meter. */
inline constexpr juce::uint32 lime = 0xffc5f636;
/** Section colour of ACID and SEQUENCER. */
inline constexpr juce::uint32 amber = 0xffe8a020;
/** Morph end B. */
inline constexpr juce::uint32 pink = 0xfff472b6;
/** Morph end A and the morph slider. */
inline constexpr juce::uint32 violet = 0xffa78bfa;
/** Captions and labels. */
inline constexpr juce::uint32 stone = 0xff9d9ba3;

/** Colours shared by the LED and select buttons. */
namespace pushButton
{
    /** Idle body gradient, top and bottom. */
    inline constexpr juce::uint32 idleTop = 0xff2a313a;
    inline constexpr juce::uint32 idleBottom = 0xff181d23;
    /** Outline of an unlit button. */
    inline constexpr juce::uint32 idleOutline = 0xff05070a;
    /** Label colours: enabled and unlit, disabled, lit. */
    inline constexpr juce::uint32 text = 0xffacb4bf;
    inline constexpr juce::uint32 textDisabled = 0xff5d6570;
    inline constexpr juce::uint32 textLit = 0xfff0f0f0;
    /** An LED button's dark LED. */
    inline constexpr juce::uint32 ledOff = 0xff1b2026;
    /** A lit LED button without its own LED colour: body gradient and LED. */
    inline constexpr juce::uint32 ledLitTop = 0xff34402a;
    inline constexpr juce::uint32 ledLitBottom = 0xff1e2618;
    inline constexpr juce::uint32 ledDefault = lime;
    /** A selected select button without its own accent: body gradient and outline. */
    inline constexpr juce::uint32 selectLitTop = 0xff1f3d44;
    inline constexpr juce::uint32 selectLitBottom = 0xff14262b;
    inline constexpr juce::uint32 selectDefaultAccent = 0xff36d6e7;
    /** How far a lit body leans towards the LED or accent colour, top and bottom. */
    inline constexpr float litMixTop = 0.22f;
    inline constexpr float litMixBottom = 0.14f;

    /** Fills a push button's body: the idle gradient, or the lit one (leaning towards the accent
        when there is one, else the default lit pair), darker while pressed, brighter on hover. */
    void fillBody (juce::Graphics& g, juce::Rectangle<float> area, bool enabled, bool lit,
                   std::optional<juce::Colour> accent, juce::uint32 defaultLitTop, juce::uint32 defaultLitBottom,
                   bool highlighted, bool down);
} // namespace pushButton

/** No theme font is ever smaller than this, in pixels. */
inline constexpr float minimumFontHeight = 10.0f;

/** Noto Sans JP for prose (Japanese-capable); the default sans-serif face until loaded. */
juce::Font bodyFont (float height);
/** Noto Sans JP Bold. */
juce::Font bodyBoldFont (float height);
/** JetBrains Mono Regular for values and labels. */
juce::Font monoFont (float height);
/** JetBrains Mono Bold. */
juce::Font monoBoldFont (float height);

/** Creates the four typefaces from the embedded font files, replacing any loaded before. */
void loadTypefaces();

namespace detail
{
    /** The cached typeface slots; null until loadTypefaces() runs and again after shutdown. */
    juce::Typeface::Ptr& bodyTypeface();
    juce::Typeface::Ptr& bodyBoldTypeface();
    juce::Typeface::Ptr& monoTypeface();
    juce::Typeface::Ptr& monoBoldTypeface();

    /** Frees the cached typefaces when the framework shuts down. */
    class TypefaceReleaser : public juce::DeletedAtShutdown
    {
    public:
        TypefaceReleaser() = default;
        ~TypefaceReleaser() override;

        JUCE_DECLARE_NON_COPYABLE (TypefaceReleaser)
    };

    /** Creates the one releaser on first use. */
    void ensureTypefaceReleaser();
} // namespace detail
} // namespace OrvaneTheme
