#pragma once
#include "xview/core/view.h"
