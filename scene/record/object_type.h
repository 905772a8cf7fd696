#pragma once
// The kind of a model line and of the item it describes.

enum ObjectTypeCode : int {
  kObjectNone = 0,  // an empty record: no line
  kObjectTrunk = 1,  // "trunk" and "refer" lines
  kObjectBox = 2,
  kObjectBall = 3,
  kObjectHankyuu = 4,
  kObjectSui = 5,
  kObjectCylinder = 6,
  kObjectPoly = 7,
  kObjectHpoly = 8,
  kObjectZpoly = 9,
  kObjectD3poly = 10,
  kObjectKaiten = 11,
  kObjectRefer = 20,  // a keyword slot only: the parser gives 1 for "refer"
  kObjectPutref = 21,
  kObjectPose = 22,
  kObjectStage = 23,
};

// The kind word of the standard shape keyword table ("" for kinds without one).
const char* object_type_word(int kind);
