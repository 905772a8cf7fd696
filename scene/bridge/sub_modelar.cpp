/*
 * Defines the destructor, which leaves the object behind m_pBus alone.
 */
#include "scene/bridge/sub_modelar.h"

sub_CO3duGLModelar::~sub_CO3duGLModelar() = default;
