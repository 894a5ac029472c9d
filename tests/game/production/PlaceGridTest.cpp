/*
 * Checks the index arithmetic and the searches behind the grids of goods, on plain values without
 * a world. CellOf splits an index into column, row and layer, and OffsetOf multiplies that cell by
 * the spacing. Take works on the caller's own records through two callables, one that tells
 * whether a record is free and one that makes a new one; marking the returned place as held is
 * left to the caller.
 */
#include "game/production/PlaceGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using game::PlaceGrid;
using platform::Vec2i;
using platform::Vec3;

TEST(PlaceGrid, PlacesFillARowAlongXThenRowsAlongZThenLayersAlongY) {
  struct Case {
    Vec2i layout;
    int index;
    int column, row, layer;
  };
  // Index 11 in a (3, 2) layout: a layer holds 6, so layer 1 with 5 left over; a row holds 3, so
  // row 1 with 2 left over, which is the column.
  const Case cases[] = {
      {{3, 2}, 0, 0, 0, 0},
      {{3, 2}, 1, 1, 0, 0},
      {{3, 2}, 2, 2, 0, 0},
      {{3, 2}, 3, 0, 1, 0},
      {{3, 2}, 5, 2, 1, 0},
      {{3, 2}, 6, 0, 0, 1},
      {{3, 2}, 11, 2, 1, 1},
      {{3, 2}, 12, 0, 0, 2},
      {{2, 2}, 3, 1, 1, 0},
      {{2, 2}, 4, 0, 0, 1},  // the carried stack's (2, 2): place 4 starts layer 1
      {{1, 1}, 0, 0, 0, 0},
      {{1, 1}, 7, 0, 0, 7},  // a single column grows straight up
      {{4, 1}, 9, 1, 0, 2},
      {{1, 3}, 4, 0, 1, 1},
      // Layouts no file may set count as 1, so nothing divides by zero.
      {{0, 0}, 5, 0, 0, 5},
      {{-2, 3}, 4, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "layout (" << c.layout.x << ", " << c.layout.y << "), place " << c.index);
    const PlaceGrid::Cell cell = PlaceGrid::CellOf(c.index, c.layout);
    EXPECT_EQ(cell.column, c.column);
    EXPECT_EQ(cell.row, c.row);
    EXPECT_EQ(cell.layer, c.layer);
  }
}

TEST(PlaceGrid, EachAxisIsScaledByItsOwnSpacing) {
  struct Case {
    Vec3 offset;
    int index;
    Vec3 expected;
  };
  // Index 10 in the (3, 2) layout is column 1, row 1, layer 1, so x, y and z are the spacings
  // themselves.
  const Case cases[] = {
      {{1, 0.5f, 2}, 0, {0, 0, 0}},     {{1, 0.5f, 2}, 2, {2, 0, 0}},
      {{1, 0.5f, 2}, 4, {1, 0, 2}},     {{1, 0.5f, 2}, 6, {0, 0.5f, 0}},
      {{1, 0.5f, 2}, 10, {1, 0.5f, 2}}, {{1, -0.5f, 2}, 12, {0, -1, 0}},  // a negative layer spacing stacks downwards
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "place " << c.index);
    const Vec3 got = PlaceGrid::OffsetOf(c.index, {3, 2}, c.offset);
    EXPECT_FLOAT_EQ(got.x, c.expected.x);
    EXPECT_FLOAT_EQ(got.y, c.expected.y);
    EXPECT_FLOAT_EQ(got.z, c.expected.z);
  }
}

// A place record of the simplest kind: free or held.
struct Slot {
  // The index the maker was given, kept to compare with the record's position.
  int made;
  bool held = false;
};

TEST(PlaceGrid, TakeReusesTheLowestFreePlaceAndMakesOneOnlyWhenNoneIsFree) {
  std::vector<Slot> places;
  int made = 0;
  auto isFree = [](const Slot& s) { return !s.held; };
  auto make = [&made](int index) {
    ++made;
    return Slot{index};
  };
  for (int i = 0; i < 6; ++i) {
    const int got = PlaceGrid::Take(places, isFree, make);
    EXPECT_EQ(got, i);
    // Without this the next Take would find place 0 free again and return it.
    places[static_cast<std::size_t>(got)].held = true;
  }
  EXPECT_EQ(made, 6);

  places[4].held = false;
  places[1].held = false;
  // Place 4 was freed first, yet 1 is returned: position decides, not the order of freeing.
  EXPECT_EQ(PlaceGrid::Take(places, isFree, make), 1);  // lowest first
  places[1].held = true;
  EXPECT_EQ(PlaceGrid::Take(places, isFree, make), 4);
  places[4].held = true;
  EXPECT_EQ(made, 6);  // nothing new while a place was free
  EXPECT_EQ(PlaceGrid::Take(places, isFree, make), 6);
  EXPECT_EQ(places.back().made, 6);  // the new place is told its index
}

TEST(PlaceGrid, SearchesFromEitherEnd) {
  const std::vector<Slot> places = {{0, true}, {1, false}, {2, true}, {3, true}, {4, false}};
  auto held = [](const Slot& s) { return s.held; };
  auto free = [](const Slot& s) { return !s.held; };
  EXPECT_EQ(PlaceGrid::FirstFree(places, free), 1);
  EXPECT_EQ(PlaceGrid::LastWhere(places, held), 3);
  EXPECT_EQ(PlaceGrid::LastWhere(places, free), 4);
  // With no records both searches give -1, so a result must be checked before it is used as an
  // index.
  const std::vector<Slot> none;
  EXPECT_EQ(PlaceGrid::FirstFree(none, free), -1);
  EXPECT_EQ(PlaceGrid::LastWhere(none, held), -1);
}

}  // namespace
