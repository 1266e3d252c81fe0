#include <cstdio>

#include "tools/pack.h"

int main(int argc, char** argv) { return velmorin::RunPack({argv + 1, argv + argc}, stderr); }
