#pragma once

// Sets up the application (fonts, icon, services) and runs the start-up sequence and the event loop.
int runApplication(int argc, char* argv[]);
