// The coursh command.
#include "startup/run_coursh.h"

int main(int argc, char** argv) { return coursh::runCoursh(argc, argv); }
