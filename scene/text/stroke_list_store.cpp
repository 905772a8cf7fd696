/*
 * Grows and fills a row of point lists. Points go to the list at count_ until commit steps past
 * it, and room is made before either needs it.
 */
#include "scene/text/stroke_list_store.h"

namespace {

constexpr int kListStep = 10;
constexpr int kListMargin = 2;
constexpr int kPointStep = 100;
constexpr int kPointMargin = 10;

}  // namespace

int StrokeListStore::AddStrokeList() {
  // An empty store gets 10 lists at once, and 10 more when count_ reaches 8.
  if (count_ + kListMargin >= capacity()) lists_.resize(lists_.size() + kListStep);
  StrokeList& filling = lists_[count_];
  if (filling.point_count + kPointMargin >= filling.point_capacity())
    filling.points.resize(filling.points.size() + kPointStep, ScenePoint{});
  return filling.point_capacity();
}

void StrokeListStore::FreeStrokeLists() {
  lists_ = {};
  count_ = 0;
}

void StrokeListStore::add_point(const ScenePoint& point) {
  if (count_ >= capacity() || lists_[count_].point_count >= lists_[count_].point_capacity()) AddStrokeList();
  // Taken only after AddStrokeList, whose resize may move the lists and leave an earlier reference
  // dangling.
  StrokeList& filling = lists_[count_];
  filling.points[filling.point_count++] = point;
}

int StrokeListStore::commit() {
  // A commit without any point still needs a list at the index it returns.
  if (count_ >= capacity()) AddStrokeList();
  return count_++;
}
