// The coursh command.
#include "app/run_coursh.h"

int main(int argc, char** argv) { return coursh::runCoursh(argc, argv); }
