// A child program for the console tests: writes each argument as one console line through
// sysconsole, which writes only when a console shell started the program or a terminal takes
// its output.

#include "Qor.Console.h"

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        Qor::sysconsole::QuickOutput(QString::fromUtf8(argv[i]));
    return 0;
}
