/*
 * Gives each thread one scratch object, built on that thread's first call.
 */
#include "scene/bridge/build_scratch.h"

BuildScratch& build_scratch() {
  thread_local BuildScratch kept;
  return kept;
}
