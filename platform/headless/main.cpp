// The entry point of fieldlines-replay.
#include "platform/headless/headless.h"

int main(int argc, char** argv) { return ReplayMain(argc, argv); }
