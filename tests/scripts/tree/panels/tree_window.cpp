/*
 * Holds one constant Japanese caption beside Qt, shell and view includes.
 */
#include <QTreeWidget>

#include "shell/frame.h"
#include "xview/core/view.h"

const char* const kCaption = "構造";
