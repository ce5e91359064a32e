#pragma once
// Start-up and shut-down of the program around the framework's event loop.

// Declares the file type, makes the application object with its menu bar, registers the
// application's menu handlers, makes the main window and runs the event loop; after it returns,
// releases what start-up cached. Returns the exit status.
int RunZorvane(int& argc, char** argv);
