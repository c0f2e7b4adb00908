#include "CommunProduits/Base/Geometrie.h"

#include <gtest/gtest.h>

namespace {

TEST(Geometrie, RightAndBottomAreExclusive) {
  const TRect r = Bounds(10, 20, 30, 40);
  EXPECT_EQ(r, (TRect{10, 20, 40, 60}));
  EXPECT_EQ(r.Width(), 30);
  EXPECT_EQ(r.Height(), 40);
  EXPECT_TRUE(PtInRect(r, {10, 20}));
  EXPECT_TRUE(PtInRect(r, {39, 59}));
  EXPECT_FALSE(PtInRect(r, {40, 59}));
  EXPECT_FALSE(PtInRect(r, {39, 60}));
  EXPECT_TRUE(IsRectEmpty(Bounds(0, 0, 0, 5)));
  EXPECT_TRUE(IsRectEmpty(TRect{5, 5, 4, 9}));
  EXPECT_EQ(OffsetRect(r, -10, 5), (TRect{0, 25, 30, 65}));
}

TEST(Geometrie, IntersectionAndUnion) {
  const TRect a{0, 0, 10, 10}, b{5, 5, 20, 20}, loin{10, 0, 20, 10};
  EXPECT_EQ(IntersectRect(a, b), (TRect{5, 5, 10, 10}));
  EXPECT_EQ(IntersectRect(a, loin), TRect{}) << "touching edges share nothing";
  EXPECT_EQ(UnionRect(a, b), (TRect{0, 0, 20, 20}));
  EXPECT_EQ(UnionRect(a, TRect{}), a) << "an empty rectangle counts for nothing";
  EXPECT_EQ(UnionRect(TRect{}, TRect{3, 3, 3, 9}), TRect{});
}

}  // namespace
