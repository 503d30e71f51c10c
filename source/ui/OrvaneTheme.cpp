/*
 * Keeps four typefaces in function-local static slots, fills them from embedded font data, and
 * builds theme fonts from them, falling back to system fonts while a slot is empty. Loading first
 * creates a single DeletedAtShutdown releaser, whose destructor nulls all four slots when the
 * framework deletes its shutdown objects, releasing the typefaces. Every font height passes
 * through a 10 px floor. The shared push-button body fill also lives here, used by both the LED
 * and select buttons.
 */
#include "OrvaneTheme.h"

#include "VexolotBinaryData.h"

namespace OrvaneTheme
{
namespace detail
{
    juce::Typeface::Ptr& bodyTypeface()
    {
        // A function-local static is created on first call and shared by every caller for the life
        // of the program.
        static juce::Typeface::Ptr typeface;
        return typeface;
    }

    juce::Typeface::Ptr& bodyBoldTypeface()
    {
        static juce::Typeface::Ptr typeface;
        return typeface;
    }

    juce::Typeface::Ptr& monoTypeface()
    {
        static juce::Typeface::Ptr typeface;
        return typeface;
    }

    juce::Typeface::Ptr& monoBoldTypeface()
    {
        static juce::Typeface::Ptr typeface;
        return typeface;
    }

    // Points at the one live releaser, or null before the first load and after shutdown.
    static TypefaceReleaser* typefaceReleaser = nullptr;

    TypefaceReleaser::~TypefaceReleaser()
    {
        bodyTypeface() = nullptr;
        bodyBoldTypeface() = nullptr;
        monoTypeface() = nullptr;
        monoBoldTypeface() = nullptr;

        // Clears the pointer only if it still refers to this releaser, so a later load makes a new
        // one.
        if (typefaceReleaser == this)
            typefaceReleaser = nullptr;
    }

    void ensureTypefaceReleaser()
    {
        if (typefaceReleaser == nullptr)
            typefaceReleaser = new TypefaceReleaser();
    }

    static juce::Font fromTypeface (const juce::Typeface::Ptr& typeface, float height)
    {
        // Fresh font from the typeface with kerning and horizontal scale reset to neutral.
        juce::Font font (typeface);
        font.setHeight (height);
        font.setExtraKerningFactor (0.0f);
        font.setHorizontalScale (1.0f);
        return font;
    }

    static float clampedHeight (float height)
    {
        // Enforces minimumFontHeight: a request for 8 px gives 10 px.
        return juce::jmax (minimumFontHeight, height);
    }

    static void load (juce::Typeface::Ptr& slot, const char* data, int size)
    {
        ensureTypefaceReleaser();
        // Assigning the reference-counted pointer replaces any typeface already in the slot.
        slot = juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
    }
} // namespace detail

juce::Font bodyFont (float height)
{
    const auto h = detail::clampedHeight (height);

    if (const auto& typeface = detail::bodyTypeface())
        return detail::fromTypeface (typeface, h);

    // Before loadTypefaces runs, the system's default sans-serif face is used.
    return { juce::Font::getDefaultSansSerifFontName(), h, juce::Font::plain };
}

juce::Font bodyBoldFont (float height)
{
    const auto h = detail::clampedHeight (height);

    // Bold lookup order: the bold slot, then the regular slot made bold, then the default face in
    // bold.
    if (const auto& typeface = detail::bodyBoldTypeface())
        return detail::fromTypeface (typeface, h);

    if (const auto& typeface = detail::bodyTypeface())
        return detail::fromTypeface (typeface, h).boldened();

    return { juce::Font::getDefaultSansSerifFontName(), h, juce::Font::bold };
}

juce::Font monoFont (float height)
{
    const auto h = detail::clampedHeight (height);

    if (const auto& typeface = detail::monoTypeface())
        return detail::fromTypeface (typeface, h);

    // Without a loaded typeface the font is requested from the system by family name.
    return { "JetBrains Mono", h, juce::Font::plain };
}

juce::Font monoBoldFont (float height)
{
    const auto h = detail::clampedHeight (height);

    if (const auto& typeface = detail::monoBoldTypeface())
        return detail::fromTypeface (typeface, h);

    if (const auto& typeface = detail::monoTypeface())
        return detail::fromTypeface (typeface, h).boldened();

    return { "JetBrains Mono", h, juce::Font::bold };
}

void loadTypefaces()
{
    detail::load (detail::bodyTypeface(), VexolotBinaryData::NotoSansJPRegular_otf, VexolotBinaryData::NotoSansJPRegular_otfSize);
    detail::load (detail::monoTypeface(), VexolotBinaryData::JetBrainsMonoRegular_ttf, VexolotBinaryData::JetBrainsMonoRegular_ttfSize);
    detail::load (detail::bodyBoldTypeface(), VexolotBinaryData::NotoSansJPBold_otf, VexolotBinaryData::NotoSansJPBold_otfSize);
    detail::load (detail::monoBoldTypeface(), VexolotBinaryData::JetBrainsMonoBold_ttf, VexolotBinaryData::JetBrainsMonoBold_ttfSize);
}
void pushButton::fillBody (juce::Graphics& g, juce::Rectangle<float> area, bool enabled, bool lit,
                           std::optional<juce::Colour> accent, juce::uint32 defaultLitTop, juce::uint32 defaultLitBottom,
                           bool highlighted, bool down)
{
    auto top = juce::Colour (idleTop);
    auto bottom = juce::Colour (idleBottom);

    // With an accent, the idle gradient leans towards it by 22% at the top and 14% at the bottom;
    // without one, the caller's default lit pair replaces it.
    if (lit && accent.has_value())
    {
        top = top.interpolatedWith (*accent, litMixTop);
        bottom = bottom.interpolatedWith (*accent, litMixBottom);
    }
    else if (lit)
    {
        top = juce::Colour (defaultLitTop);
        bottom = juce::Colour (defaultLitBottom);
    }

    // Pressed takes priority over hover; neither applies to a disabled button.
    if (enabled && down)
    {
        top = top.darker (0.15f);
        bottom = bottom.darker (0.15f);
    }
    else if (enabled && highlighted)
    {
        top = top.brighter (0.08f);
        bottom = bottom.brighter (0.08f);
    }

    g.setGradientFill (juce::ColourGradient::vertical (top, area.getY(), bottom, area.getBottom()));
    g.fillRoundedRectangle (area, 4.0f);
}
} // namespace OrvaneTheme
