/*
 * Passes the command line on and returns runOrv's result as exit code.
 */
#include "ui/app/Startup.h"

int main(int argc, char** argv)
{
    return runOrv(argc, argv);
}
