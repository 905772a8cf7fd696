// "jimaku", "hit" and "eye": screen texts and actions a script schedules.
#include <string>

#include "xview/core/xview.h"
#include "xview/script/script_statements.h"

namespace script {

double RunJimaku(Statement& statement) {
  statement.view.ShowScreenText(std::string(statement.fields.Rest()).c_str());
  return statement.offset;
}

}  // namespace script
