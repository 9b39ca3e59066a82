#include "platform/kit/IwBrep.h"
#include "platform/kit/IwContext.h"
#include "platform/kit/IwFilletExecutive.h"
#include "platform/kit/IwPrimitiveCreation.h"

#include "platform/kit/tests/KitTestShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(IwFilletExecutiveTest, RefusedSolversAndEmptyRunsChangeNothing) {
  IwContext context;
  IwBrep box(context), other(context);
  for (IwBrep* b : {&box, &other}) {
    IwPrimitiveCreation maker(b->GetInfiniteRegion());
    ASSERT_EQ(maker.CreateBox(1, 1, 1, IwAxis2Placement()), IW_SUCCESS);
  }
  IwTA<IwEdge*> edges, foreign;
  box.GetEdges(edges);
  other.GetEdges(foreign);
  IwFilletExecutive executive(context, &box);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(executive.LoadFilletSolver(new IwConstantRadiusFS(context, 0.001, 0.5, 0.03, edges[0]->GetEdgeuse(), -0.1)),
            IW_FAILURE);
  EXPECT_EQ(executive.LoadFilletSolver(new IwConstantRadiusFS(context, 0.001, 0.5, 0.03, edges[0]->GetEdgeuse(), nan)),
            IW_FAILURE);
  EXPECT_EQ(
      executive.LoadFilletSolver(new IwConstantRadiusFS(context, 0.001, 0.5, 0.03, foreign[0]->GetEdgeuse(), 0.1)),
      IW_FAILURE);
  IwFilletErrorInfo error;
  EXPECT_EQ(executive.CreateFilletCorners(error), IW_SUCCESS);
  EXPECT_EQ(executive.DoFilleting(error), IW_SUCCESS);
  box.GetEdges(edges);
  EXPECT_EQ(edges.GetSize(), 12u);
  EXPECT_NEAR(brepVolume(box), 1.0, 1e-9);
}

TEST(IwFilletExecutiveTest, FilletThenChamferOnOneBox) {
  IwContext context;
  IwBrep box(context);
  IwPrimitiveCreation maker(box.GetInfiniteRegion());
  ASSERT_EQ(maker.CreateBox(1, 1, 1, IwAxis2Placement()), IW_SUCCESS);
  IwTA<IwEdge*> edges;
  box.GetEdges(edges);
  // Two edges that do not meet: one rounded, one chamfered.
  int far = -1;
  for (uint32_t i = 1; i < edges.GetSize() && far < 0; ++i) {
    const IwVertex* a = edges[0]->GetStartVertex();
    const IwVertex* b = edges[0]->GetEndVertex();
    if (edges[i]->GetStartVertex() != a && edges[i]->GetStartVertex() != b && edges[i]->GetEndVertex() != a &&
        edges[i]->GetEndVertex() != b)
      far = int(i);
  }
  ASSERT_GE(far, 0);
  IwFilletExecutive executive(context, &box);
  const double r = 0.1;
  ASSERT_EQ(executive.LoadFilletSolver(new IwConstantRadiusFS(context, 0.001, 0.5, 0.03, edges[0]->GetEdgeuse(), r)),
            IW_SUCCESS);
  ASSERT_EQ(executive.LoadFilletSolver(new IwConstantDistanceFS(context, 0.001, 0.5, 0.03, edges[far]->GetEdgeuse(), r)),
            IW_SUCCESS);
  IwFilletErrorInfo error;
  ASSERT_EQ(executive.DoFilleting(error), IW_SUCCESS);
  EXPECT_EQ(box.IsManifoldSolid(), 1);
  EXPECT_NEAR(1.0 - brepVolume(box), (1.0 - M_PI / 4.0) * r * r + r * r / 2.0, 1e-6);
}
