#pragma once

namespace vexolot::render
{
/** Turns Ctrl-C (SIGINT) and SIGTERM into a request that the render loop answers by stopping and
    removing its temporary files, instead of dying with a half-written file on disk. */
void catchInterruptions();

/** True once an interruption was requested. */
bool interruptionRequested();

/** The exit code for the interruption received: 128 + the signal number. */
int interruptionExitCode();
} // namespace vexolot::render
