/*
 * Passes the parsed command line and the screens to startOrv, whose result becomes the exit code.
 */
#include "app/Startup.h"

int main(int argc, char** argv)
{
    OrvScreens screens(argc, argv);
    return startOrv(OrvCommandLine::parse(argc, argv), screens);
}
