#pragma once
// Start-up and shut-down of the program around the framework's event loop.

// When another copy already runs for the user's preferences, brings that copy to the front and
// returns 0, or, when that copy does not answer, says so on stderr and returns 1. Otherwise
// declares the file type, makes the application object with its menu bar, registers the
// application's menu handlers, makes the main window and runs the event loop (SIGTERM, SIGHUP and
// SIGINT quit it as the Quit command does); after it returns, releases what start-up cached.
// Returns the exit status.
int RunZorvane(int& argc, char** argv);
