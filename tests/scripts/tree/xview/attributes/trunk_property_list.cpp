#include "xview/core/view.h"

// Captions are converted when the list is built.
const char* const kCaption = "名前";
