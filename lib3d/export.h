#pragma once
// The 3D library is built with hidden visibility; what programs outside it
// may call carries this mark.
#define KOBU3D_API __attribute__((visibility("default")))
