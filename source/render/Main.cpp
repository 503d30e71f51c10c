/*
 * Parses the command line and answers help and version requests at once. Otherwise it runs the
 * render command on this thread's message loop until the completion callback stores an exit code
 * and stops the loop.
 */
#include "Interruption.h"
#include "RenderCommand.h"
#include "RenderOptions.h"

#include <juce_events/juce_events.h>

#include <cstdio>

using namespace vexolot::render;

int main (int argc, char* argv[])
{
    RenderOptions options;
    // A parse failure returns the usage error before JUCE or the signal handlers are set up.
    if (auto r = RenderOptions::parse (makeArgumentList (argc, argv), options); r.failed())
    {
        printError (r.getErrorMessage());
        return ExitCode::usageError;
    }

    if (options.action == RenderOptions::Action::showHelp)
    {
        std::fputs (RenderOptions::usage ("vexolot-render").toRawUTF8(), stdout);
        return ExitCode::success;
    }

    if (options.action == RenderOptions::Action::showVersion)
    {
        std::fputs ("vexolot-render " JucePlugin_VersionString "\n", stdout);
        return ExitCode::success;
    }

    catchInterruptions();

    // The plug-in expects a message thread: this one, running the loop until the command is done.
    juce::ScopedJuceInitialiser_GUI juce;
    int exitCode = ExitCode::failure;
    {
        // Scoped so that the command is destroyed while the JUCE initialiser is still alive.
        RenderCommand command (std::move (options));
        command.start ([&exitCode] (int code)
                       {
                           exitCode = code;
                           juce::MessageManager::getInstance()->stopDispatchLoop(); });
        juce::MessageManager::getInstance()->runDispatchLoop();
    }

    return exitCode;
}
