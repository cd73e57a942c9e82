// Placeholder until this operation is built.
#include "startup/subject_file.h"

#include "startup/program_state.h"

namespace coursh {

void readSubjectFile(Program&) {}
void applySettingLine(Program&) {}

}  // namespace coursh
