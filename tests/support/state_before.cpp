#include "support/state_before.h"

#include <gtest/gtest.h>

namespace support_testing {

void FillStateBefore(core::AppState& app, bool tableFromFile) {
  app.dataSet = {1, 2, 3, 4, "BEFORE"};
  app.sweep = {5, 6, 7, 8};
  app.graph = {9, 10, 11};
  app.table.rowCount = 2;
  app.table.row(1) = {111, 1, 1};
  app.table.row(2) = {222, 2, 2};
  app.dataValid = true;
  app.tableInMemory = true;
  app.tableFromFile = tableFromFile;
}

void ExpectStateAsBefore(const core::AppState& app, bool tableFromFile) {
  core::AppState before;
  FillStateBefore(before, tableFromFile);
  const core::DataSet& ds = app.dataSet;
  EXPECT_EQ(ds.F_low1, before.dataSet.F_low1);
  EXPECT_EQ(ds.F_low2, before.dataSet.F_low2);
  EXPECT_EQ(ds.F_high, before.dataSet.F_high);
  EXPECT_EQ(ds.Avs, before.dataSet.Avs);
  EXPECT_EQ(ds.comments, before.dataSet.comments);
  EXPECT_EQ(app.sweep.lowerLimit, before.sweep.lowerLimit);
  EXPECT_EQ(app.sweep.upperLimit, before.sweep.upperLimit);
  EXPECT_EQ(app.sweep.scaleMultiplier, before.sweep.scaleMultiplier);
  EXPECT_EQ(app.sweep.valuesPerDecade, before.sweep.valuesPerDecade);
  EXPECT_EQ(app.graph.valuesBetweenMarks, before.graph.valuesBetweenMarks);
  EXPECT_EQ(app.graph.minGainDb, before.graph.minGainDb);
  EXPECT_EQ(app.graph.maxGainDb, before.graph.maxGainDb);
  EXPECT_EQ(app.table.rowCount, before.table.rowCount);
  EXPECT_EQ(app.table.row(1), before.table.row(1));
  EXPECT_EQ(app.table.row(2), before.table.row(2));
  EXPECT_EQ(app.tableInMemory, before.tableInMemory);
  EXPECT_EQ(app.tableFromFile, before.tableFromFile);
}

}  // namespace support_testing
