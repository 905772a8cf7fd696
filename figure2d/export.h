#pragma once
// Visibility of the engine's entry points inside the engine's objects,
// which are built with hidden symbols: KOBUFIG_API marks what the program's
// other parts and the tests call. What libkobufig.so exports to outside
// programs is fixed by its version script (the C interface alone).

#define KOBUFIG_API __attribute__((visibility("default")))
#define KOBUFIG_C extern "C" KOBUFIG_API
