// coursh-tools: --check and --report, started by coursh.
#include "app/author_tools.h"

int main(int argc, char** argv) { return coursh::runAuthorTools(argc, argv); }
