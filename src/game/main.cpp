/*
 * Hands the command line to runProgram, which does not come back.
 */
#include "game/Program.h"

int main(int argc, char** argv)
{
    vantor::runProgram(argc, argv);
}
