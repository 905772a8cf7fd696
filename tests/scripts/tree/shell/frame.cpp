/*
 * Holds one constant Japanese title beside a Qt and a view include.
 */
#include <QWidget>

#include "xview/core/view.h"

const char* const kTitle = "ファイル";
