/*
 * Hands the command line to PackMain and returns its exit status.
 */
#include "tools/pack.h"

int main(int argc, char** argv) { return velmorin::PackMain(argc, argv); }
