/*
 * Hands the command line to ov::Main and returns its result.
 */
#include "app/Startup.h"

int main(int argc, char** argv)
{
    return ov::Main(argc, argv);
}
