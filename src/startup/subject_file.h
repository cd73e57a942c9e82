// The subject file: each line split and applied as one setting, in file order.
#pragma once

namespace coursh {

struct Program;

void readSubjectFile(Program& program);
void applySettingLine(Program& program);

}  // namespace coursh
