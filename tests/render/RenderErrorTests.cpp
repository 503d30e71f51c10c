/*
 * Runs the renderer once per row of a table of bad command lines and checks that each one fails
 * cleanly. Each row holds arguments with placeholders and a fragment of the expected message. The
 * fixture's SetUp first lays out the files the rows point at, and argumentsFor swaps the
 * placeholders for paths in the test folder. The single parameterised test compares the folder
 * before and after the run, so a failing run must leave every file as it was, including the ones
 * SetUp made.
 */
#include "RenderTestSupport.h"

using namespace vexolot::test;

namespace
{
struct ErrorCase
{
    // Becomes the gtest name of the instance, so it must be unique and made only of letters,
    // digits and underscores.
    const char* name;
    std::vector<juce::String> args; // "{in}" is a MIDI file, "{out}" a new WAV, "{dir}" the test folder
    // Matched with contains, so a row needs only the telling part of the line.
    const char* message;
};

// Rows that name existing.wav, folder.mid, notes.txt, truncated.mid or link.mid rely on SetUp.
// Both same-file rows add --force because, as OutputExists shows, an output that already exists is
// otherwise refused with the "already exists" message instead.
const std::vector<ErrorCase> errorCases{
    { "MissingInput", { "{dir}/missing.mid", "-o", "{out}" }, "cannot find the MIDI file" },
    { "InputIsAFolder", { "{dir}/folder.mid", "-o", "{out}" }, "cannot read" },
    { "InputIsText", { "{dir}/notes.txt", "-o", "{out}" }, "is not a Standard MIDI File" },
    { "InputIsTruncated", { "{dir}/truncated.mid", "-o", "{out}" }, "is not a Standard MIDI File" },
    { "UnknownPresetName", { "{in}", "--preset", "NO SUCH PRESET", "-o", "{out}" }, "unknown preset 'NO SUCH PRESET'" },
    { "PresetNumberTooHigh", { "{in}", "--preset", "99", "-o", "{out}" }, "no preset number 99" },
    { "PresetNumberZero", { "{in}", "--preset", "0", "-o", "{out}" }, "no preset number 0" },
    { "UnknownParameter", { "{in}", "--set", "NOPE=1", "-o", "{out}" }, "unknown parameter 'NOPE'" },
    { "ValueAboveRange", { "{in}", "--set", "FLT_CUTOFF=30000", "-o", "{out}" }, "outside its range, 20 to 20000" },
    { "ValueBelowRange", { "{in}", "--set", "SEQ_LENGTH=0", "-o", "{out}" }, "outside its range, 1 to 16" },
    { "ChoiceBetweenIndices", { "{in}", "--set", "FLT_TYPE=1.5", "-o", "{out}" }, "takes a whole number" },
    { "ValueNotANumber", { "{in}", "--set", "FLT_RESO=loud", "-o", "{out}" }, "'loud' is not a number" },
    { "SetWithoutValue", { "{in}", "--set", "FLT_RESO", "-o", "{out}" }, "--set needs ID=VALUE" },
    { "OutputFolderMissing", { "{in}", "-o", "{dir}/nowhere/out.wav" }, "does not exist" },
    { "OutputIsAFolder", { "{in}", "-o", "{dir}/folder.mid" }, "it is a folder" },
    { "OutputIsTheInput", { "{in}", "-o", "{in}", "--force" }, "is the same file as the input" },
    { "OutputIsTheInputByALink", { "{in}", "-o", "{dir}/link.mid", "--force" }, "is the same file as the input" },
    { "OutputExists", { "{in}", "-o", "{dir}/existing.wav" }, "already exists (add --force" },
    { "SavedStateExists", { "{in}", "-o", "{out}", "--save-state", "{dir}/existing.wav" }, "already exists (add --force" },
    { "OutputIsTheSavedState", { "{in}", "-o", "{out}", "--save-state", "{out}" }, "name the same file" },
    { "StateIsNotAState", { "{in}", "--state", "{in}", "-o", "{out}" }, "is not a VEXOLOT state" },
    { "StateMissing", { "{in}", "--state", "{dir}/missing.state", "-o", "{out}" }, "cannot find the state file" },
    { "NoOutputGiven", { "{in}" }, "no output file" },
    { "BadBitDepth", { "{in}", "--bit-depth", "20", "-o", "{out}" }, "--bit-depth must be 16, 24 or 32f" },
    { "BadSampleRate", { "{in}", "--sample-rate", "0", "-o", "{out}" }, "--sample-rate must be" },
    { "BadBlockSize", { "{in}", "--block-size", "many", "-o", "{out}" }, "--block-size must be" },
    { "NegativeTail", { "{in}", "--tail", "-1", "-o", "{out}" }, "--tail must be" },
    { "BadSeed", { "{in}", "--seed", "0", "-o", "{out}" }, "--seed must be" },
    { "UnknownOption", { "{in}", "--loud", "-o", "{out}" }, "unknown option '--loud'" },
    { "OptionGivenTwice", { "{in}", "--preset", "1", "--preset", "2", "-o", "{out}" }, "--preset is given more than once" },
};

class RenderError : public RenderFixture, public ::testing::WithParamInterface<ErrorCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (example ("acid-line.mid").copyFileTo (folder.getChildFile ("acid-line.mid")));
        ASSERT_TRUE (folder.getChildFile ("folder.mid").createDirectory().wasOk());
        ASSERT_TRUE (folder.getChildFile ("notes.txt").replaceWithText ("These are not MIDI notes.\n"));
        ASSERT_TRUE (folder.getChildFile ("existing.wav").replaceWithText ("keep me"));
        ASSERT_TRUE (folder.getChildFile ("acid-line.mid").createSymbolicLink (folder.getChildFile ("link.mid"), true));

        const auto midi = bytesOf (example ("acid-line.mid"));
        // Keeps only the first half of a real MIDI file, so it begins like one but ends early.
        ASSERT_TRUE (folder.getChildFile ("truncated.mid").replaceWithData (midi.getData(), midi.getSize() / 2));
    }

    // Each placeholder becomes a full path, so "{dir}/missing.mid" turns into the folder's path
    // followed by /missing.mid. SetUp never creates out.wav, so any output a failing run writes
    // shows up as a new file in the snapshot.
    juce::StringArray argumentsFor (const ErrorCase& c) const
    {
        juce::StringArray args;
        for (const auto& a : c.args)
            args.add (a.replace ("{in}", arg (folder.getChildFile ("acid-line.mid")))
                          .replace ("{out}", arg (folder.getChildFile ("out.wav")))
                          .replace ("{dir}", arg (folder)));
        return args;
    }
};
} // namespace

TEST_P (RenderError, ExitsWithOneLineNamingTheProblemAndWritesNothing)
{
    const auto before = snapshot();
    const auto run = runRenderer (argumentsFor (GetParam()));

    EXPECT_NE (run.exitCode, 0);
    EXPECT_TRUE (run.output.startsWith ("vexolot-render: error: ")) << run.output;
    EXPECT_TRUE (run.output.contains (GetParam().message)) << run.output;
    // trimEnd drops the final newline first, so a message ending in one still counts as a single
    // line.
    EXPECT_EQ (juce::StringArray::fromLines (run.output.trimEnd()).size(), 1) << run.output;
    // Contents are compared as well as names, so overwriting existing.wav's "keep me" also fails
    // here.
    EXPECT_TRUE (snapshot() == before) << "files were added, removed or changed";
}

INSTANTIATE_TEST_SUITE_P (Cases, RenderError, ::testing::ValuesIn (errorCases),
                          [] (const ::testing::TestParamInfo<ErrorCase>& c)
                          { return std::string (c.param.name); });
