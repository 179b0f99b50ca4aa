#pragma once

// The window and the dashboard picture live in a module of their own that the parlix program
// loads only when they are asked for, so that the report starts without loading the GUI.

#include "CommandLine.h"

/// Opens the window, or draws the dashboard into options.RenderFile when it is set; returns the
/// process's exit code. Every error is printed here; no exception leaves the module.
extern "C" int ParlixWindowMain(int& argc, char** argv, const Parlix::TOptions& options);

namespace Parlix {

using TWindowMain = decltype(ParlixWindowMain);

/// The name under which the module exports ParlixWindowMain.
inline constexpr char WindowMainEntry[] = "ParlixWindowMain";

} // namespace Parlix
