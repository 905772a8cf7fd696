#pragma once
// Visibility of the engine's entry points. The library is built with hidden
// symbols; KOBUFIG_API marks what other libraries and programs may call:
// the C interface (riru_, xtob_, xfc_, xcf_, tobfont_) and the engine's own
// C++ helpers that the program's other parts and the tests use.

#define KOBUFIG_API __attribute__((visibility("default")))
#define KOBUFIG_C extern "C" KOBUFIG_API
