/*
 * Turns the raw command-line arguments into a RenderOptions value. makeArgumentList builds the
 * list from argv unchanged, falling back to Latin-1 for bytes that are not valid UTF-8. parse
 * walks it, taking bare arguments, and all those after a lone "--", as the MIDI file, and looking
 * options up in knownOptions with values given inline after '=' or as the next argument. apply
 * checks each value's format and range and stores it. toInteger and parseNumber accept a value
 * only when the whole trimmed text is a number.
 */
#include "RenderOptions.h"
#include <cstring>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vexolot::render
{
namespace
{
    // One entry per option; the switch in apply handles each one.
    enum class Option
    {
        output,
        preset,
        state,
        set,
        seed,
        sampleRate,
        bitDepth,
        blockSize,
        tail,
        saveState,
        force,
        listPresets,
        listParameters,
        help,
        version
    };

    // takesValue decides whether parse needs a value, inline or from the next argument, or rejects
    // an inline one.
    struct KnownOption
    {
        Option option;
        const char* longName;
        const char* shortName; // nullptr when there is none
        bool takesValue;
    };

    // Searched in order by findOption; all names are distinct, so the order does not change which
    // entry matches.
    constexpr KnownOption knownOptions[] = {
        { Option::output, "--output", "-o", true },
        { Option::preset, "--preset", nullptr, true },
        { Option::state, "--state", nullptr, true },
        { Option::set, "--set", nullptr, true },
        { Option::seed, "--seed", nullptr, true },
        { Option::sampleRate, "--sample-rate", nullptr, true },
        { Option::bitDepth, "--bit-depth", nullptr, true },
        { Option::blockSize, "--block-size", nullptr, true },
        { Option::tail, "--tail", nullptr, true },
        { Option::saveState, "--save-state", nullptr, true },
        { Option::force, "--force", "-f", false },
        { Option::listPresets, "--list-presets", nullptr, false },
        { Option::listParameters, "--list-parameters", nullptr, false },
        { Option::help, "--help", "-h", false },
        { Option::version, "--version", nullptr, false },
    };

    // Range of --sample-rate, both ends included.
    constexpr double minSampleRate = 8000.0;
    constexpr double maxSampleRate = 384000.0;
    // Upper bound of --block-size; the lower bound is 1.
    constexpr int maxBlockSize = 65536;
    // Upper bound of --tail in seconds: one hour.
    constexpr double maxTailSeconds = 3600.0;

    // Long names go through isLongOption, which also matches "--output=FILE"; a short name must
    // equal the whole argument, so "-oFILE" is unknown.
    const KnownOption* findOption (const juce::ArgumentList::Argument& arg)
    {
        for (const auto& known : knownOptions)
            if (arg.isLongOption (known.longName) || (known.shortName != nullptr && arg.text == known.shortName))
                return &known;

        return nullptr;
    }

    // Whole-text conversion: "12abc" or "" is an error, not 12 or 0.
    std::optional<long long> toInteger (const juce::String& text)
    {
        // Trimmed first, so " 42 " gives 42; an empty or blank text is refused.
        const auto utf8 = text.trim().toStdString();
        if (utf8.empty())
            return {};

        char* end = nullptr;
        // strtoll sets errno only on failure, so it is cleared first.
        errno = 0;
        const long long value = std::strtoll (utf8.c_str(), &end, 10);
        // The whole text must be consumed: "12abc" stops at 'a' and "0x10" at 'x', and both fail;
        // values beyond long long fail through ERANGE. A leading sign is accepted, so the range
        // checks in apply must catch negatives.
        if (end != utf8.c_str() + utf8.size() || errno == ERANGE)
            return {};

        return value;
    }

    // The argument as a file name, taken literally: JUCE would read a leading '~' as a home folder.
    juce::File resolvePath (const juce::String& text)
    {
#if JUCE_WINDOWS
        return juce::File::getCurrentWorkingDirectory().getChildFile (text);
#else
        // Absolute paths are used as they stand.
        if (text.startsWithChar ('/'))
            return juce::File (text);

        // For example "~x" becomes the file ~x in the working directory.
        return juce::File::getCurrentWorkingDirectory().getChildFile ("./" + text);
#endif
    }

    juce::Result fileValue (const juce::String& name, const juce::String& text, juce::File& result)
    {
        // "-" is refused rather than taken as a file named '-'. Nothing here checks that the file
        // exists.
        if (text == "-")
            return juce::Result::fail (name + " needs a file name: standard input and output are not supported");

        result = resolvePath (text);
        return juce::Result::ok();
    }

    // name is the long option name used in messages; parse has already made sure that value is
    // non-empty for options that take one.
    juce::Result apply (Option option, const juce::String& name, const juce::String& value, RenderOptions& options)
    {
        using Action = RenderOptions::Action;

        switch (option)
        {
            case Option::output:
                return fileValue (name, value, options.output);

            case Option::state:
                return fileValue (name, value, options.stateFile);

            case Option::saveState:
                return fileValue (name, value, options.saveStateFile);

            case Option::preset:
                options.preset = value;
                return juce::Result::ok();

            case Option::set:
            {
                // An index of -1 (no '=') or 0 (empty ID) is refused. Only the first '=' splits,
                // so "A=B=C" sets A to "B=C"; an empty value after '=' passes here.
                const auto equals = value.indexOfChar ('=');
                if (equals <= 0)
                    return juce::Result::fail ("--set needs ID=VALUE, got '" + value + "'");

                // Both sides are trimmed: "FLT_CUTOFF = 400" gives the ID FLT_CUTOFF and the value
                // 400.
                options.assignments.push_back ({ value.substring (0, equals).trim(), value.substring (equals + 1).trim() });
                return juce::Result::ok();
            }

            case Option::seed:
            {
                const auto seed = toInteger (value);
                // Parsed as long long, so values beyond int are refused before the cast below.
                if (!seed || *seed < 1 || *seed > std::numeric_limits<int>::max())
                    return juce::Result::fail ("--seed must be a whole number from 1 to "
                                               + juce::String (std::numeric_limits<int>::max()) + ", got '" + value + "'");

                options.seed = static_cast<int> (*seed);
                return juce::Result::ok();
            }

            case Option::sampleRate:
            {
                const auto rate = toInteger (value);
                // Only whole numbers pass: "44100.5" fails in toInteger.
                if (!rate || *rate < minSampleRate || *rate > maxSampleRate)
                    return juce::Result::fail ("--sample-rate must be a whole number of Hz from " + juce::String (minSampleRate, 0)
                                               + " to " + juce::String (maxSampleRate, 0) + ", got '" + value + "'");

                options.sampleRate = static_cast<double> (*rate);
                return juce::Result::ok();
            }

            case Option::bitDepth:
                // Exact, case-sensitive matches: "32F" or "24bit" are refused.
                if (value == "16")
                    options.bitDepth = BitDepth::int16;
                else if (value == "24")
                    options.bitDepth = BitDepth::int24;
                else if (value == "32f")
                    options.bitDepth = BitDepth::float32;
                else
                    return juce::Result::fail ("--bit-depth must be 16, 24 or 32f, got '" + value + "'");

                return juce::Result::ok();

            case Option::blockSize:
            {
                const auto size = toInteger (value);
                // This is the largest block; Renderer cuts blocks shorter at tempo changes.
                if (!size || *size < 1 || *size > maxBlockSize)
                    return juce::Result::fail ("--block-size must be a whole number of samples from 1 to "
                                               + juce::String (maxBlockSize) + ", got '" + value + "'");

                options.blockSize = static_cast<int> (*size);
                return juce::Result::ok();
            }

            case Option::tail:
            {
                // Unlike the integer options, the tail may be fractional, e.g. "0.5".
                const auto seconds = parseNumber (value);
                if (!seconds || *seconds < 0.0 || *seconds > maxTailSeconds)
                    return juce::Result::fail ("--tail must be a number of seconds from 0 to "
                                               + juce::String (maxTailSeconds, 0) + ", got '" + value + "'");

                options.tailSeconds = *seconds;
                return juce::Result::ok();
            }

            case Option::force:
                options.force = true;
                return juce::Result::ok();

            // These four flags all set action; each may appear once, but given together the last
            // one on the command line wins.
            case Option::listPresets:
                options.action = Action::listPresets;
                return juce::Result::ok();

            case Option::listParameters:
                options.action = Action::listParameters;
                return juce::Result::ok();

            case Option::help:
                options.action = Action::showHelp;
                return juce::Result::ok();

            case Option::version:
                options.action = Action::showVersion;
                return juce::Result::ok();
        }

        return juce::Result::ok();
    }
} // namespace

juce::Result RenderOptions::parse (const juce::ArgumentList& args, RenderOptions& result)
{
    // Built in a local value and moved into result only when every argument passes, so result
    // keeps its old value on failure.
    RenderOptions options;
    // Records each option seen so repeats can be refused; --set is exempt because it is
    // repeatable.
    juce::Array<Option> seen;
    bool optionsEnded = false;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args.arguments.getReference (i);

        // Only the first "--" ends the options; any later "--" is taken as a file name.
        if (!optionsEnded && arg.text == "--")
        {
            optionsEnded = true;
            continue;
        }

        if (optionsEnded || !arg.isOption())
        {
            // A second bare argument fails instead of replacing the first.
            if (options.input != juce::File())
                return juce::Result::fail ("only one MIDI file can be rendered at a time, got '" + arg.text + "' as well");

            if (auto r = fileValue ("the MIDI file", arg.text, options.input); r.failed())
                return r;

            continue;
        }

        const auto* known = findOption (arg);
        if (known == nullptr)
            return juce::Result::fail ("unknown option '" + arg.text + "' (see --help)");

        // The message uses the long name even when the short one was typed.
        if (known->option != Option::set && seen.contains (known->option))
            return juce::Result::fail (juce::String (known->longName) + " is given more than once");

        seen.add (known->option);

        // Only long options can carry an inline value, as in "--tail=3".
        const bool hasInlineValue = arg.isLongOption() && arg.text.containsChar ('=');
        juce::String value;

        if (known->takesValue)
        {
            if (hasInlineValue)
                value = arg.getLongOptionValue();
            else if (i + 1 < args.size())
                value = args.arguments.getReference (++i).text;

            // Catches a value missing at the end of the line, "--tail=" and an empty argument
            // alike.
            if (value.isEmpty())
                return juce::Result::fail (juce::String (known->longName) + " needs a value");
        }
        else if (hasInlineValue)
        {
            // For example "--force=1".
            return juce::Result::fail (juce::String (known->longName) + " takes no value");
        }

        if (auto r = apply (known->option, known->longName, value, options); r.failed())
            return r;
    }

    result = std::move (options);
    return juce::Result::ok();
}

juce::String RenderOptions::usage (const juce::String& programName)
{
    return "Usage: " + programName + " INPUT.mid -o OUTPUT.wav [options]\n"
                                     "       "
           + programName + " [--preset P] [--state FILE] [--set ID=VALUE]... --save-state FILE\n"
                           "       "
           + programName + " --list-presets | --list-parameters | --help | --version\n"
                           "\n"
                           "Renders a Standard MIDI File (format 0 or 1) through the VEXOLOT synthesizer into a WAV file.\n"
                           "\n"
                           "Sound (applied in this order):\n"
                           "  --state FILE          a state saved by the app's \"Save current state...\" or by --save-state\n"
                           "  --preset NAME|NUMBER  a factory or user preset; numbers count from 1 as in --list-presets\n"
                           "  --set ID=VALUE        set a parameter in its own units (choices by index, switches 0/1);\n"
                           "                        repeatable, e.g. --set SEQ_ON=1 --set FLT_CUTOFF=400\n"
                           "  --seed N              generate the sequencer pattern from seed N (default: the state's\n"
                           "                        pattern with --state, otherwise seed 1)\n"
                           "\n"
                           "Output:\n"
                           "  -o, --output FILE     the WAV file to write\n"
                           "  --sample-rate HZ      default 48000\n"
                           "  --bit-depth 16|24|32f default 24\n"
                           "  --block-size N        samples per processing block, default 512\n"
                           "  --tail SECONDS        rendered after the end of the MIDI file, default 2; the render stops\n"
                           "                        sooner once the output has been silent for a second\n"
                           "  --save-state FILE     also write the resulting plug-in state\n"
                           "  -f, --force           replace existing output files\n"
                           "\n"
                           "Information:\n"
                           "  --list-presets        the presets with their numbers\n"
                           "  --list-parameters     the parameter IDs with their ranges\n"
                           "  -h, --help            this text\n"
                           "  --version             the program's version\n";
}

// Same whole-text rule as toInteger, using strtod; infinities and NaN, which strtod can read from
// text such as "inf", are refused too, and "1e400" fails through ERANGE.
std::optional<double> parseNumber (const juce::String& text)
{
    const auto utf8 = text.trim().toStdString();
    if (utf8.empty())
        return {};

    char* end = nullptr;
    errno = 0;
    const double value = std::strtod (utf8.c_str(), &end);
    if (end != utf8.c_str() + utf8.size() || errno == ERANGE || !std::isfinite (value))
        return {};

    return value;
}

int bitsPerSample (BitDepth depth)
{
    switch (depth)
    {
        case BitDepth::int16:
            return 16;
        case BitDepth::int24:
            return 24;
        case BitDepth::float32:
            return 32;
    }

    // Reached only for a value outside the three enumerators.
    return 24;
}

juce::String describe (BitDepth depth)
{
    // For example int24 gives "24-bit".
    return depth == BitDepth::float32 ? juce::String ("32-bit float") : juce::String (bitsPerSample (depth)) + "-bit";
}

// Arguments are bytes from the shell; JUCE reads UTF-8 trustingly and would run past the end of
// an invalid sequence, so anything else is taken byte by byte (Latin-1).
static juce::String argumentText (const char* bytes)
{
    // The length is checked against int because JUCE's validity check and fromUTF8 take an int
    // length.
    const auto length = std::strlen (bytes);
    if (length <= size_t (std::numeric_limits<int>::max()) && juce::CharPointer_UTF8::isValidString (bytes, int (length)))
        return juce::String::fromUTF8 (bytes, int (length));

    // Each byte becomes the code point of the same value, e.g. a lone 0xE9 byte becomes U+00E9.
    juce::String text;
    for (size_t i = 0; i < length; ++i)
        text += juce::String::charToString (static_cast<juce::juce_wchar> (static_cast<unsigned char> (bytes[i])));
    return text;
}

juce::ArgumentList makeArgumentList (int argc, char* argv[])
{
    // argv[0] becomes the executable name; with an argc of 0 the program's own name is used
    // instead.
    juce::ArgumentList list (argumentText (argc > 0 ? argv[0] : "vexolot-render"), juce::StringArray());

    // Every argument is added as it is, empty ones included, so a file name keeps its spaces and
    // quotes.
    for (int i = 1; i < argc; ++i)
        list.arguments.add ({ argumentText (argv[i]) });

    return list;
}
} // namespace vexolot::render
