#pragma once
// A name a "pushref" line of a file registered a trunk under, and where in
// that file a reader registers the same trunk again.

#include <string>

struct PushedName {
  enum class Place {
    kWithLine,    // after the trunk's rows, before the block of its children
    kAfterBlock,  // after that block
    kOwnFile,     // in the reference's own file, ahead of its first trunk
  };
  std::string name;
  int number = 0;  // read and kept; it steers nothing
  Place place = Place::kWithLine;
};
