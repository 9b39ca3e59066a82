/*
 * Checks the records that describe build errors and warnings. Process-wide tables map an
 * identifier to a name and a help text, while a VxBuildError or VxBuildWarning holds an identifier
 * and one flag record per control index. Each flag record marks points, edges or faces as bits and
 * lists them back as indices.
 */
#include <gtest/gtest.h>

#include "geometry/Data/Geometry/VxBuildError.h"

// The information tables are process-wide: this one test sees them before and after their
// first use, so it alone touches them.
TEST(VxBuildErrorTest, InformationTablesStartWithTheirBuiltInEntries) {
  EXPECT_EQ(VxBuildErrorInfo::getNumBuildErrorInfos(), 0);
  EXPECT_EQ(VxBuildErrorInfo::getBuildErrorInfo(0), nullptr);
  ASSERT_TRUE(VxBuildErrorInfo::genBuildErrorInfo(7, KString("a"), KString("b")));
  // The first entry also brings in the built-in ones with identifiers 0 and 1, so the count goes
  // from 0 to 3 and identifier 7 lands at position 2.
  EXPECT_EQ(VxBuildErrorInfo::getNumBuildErrorInfos(), 3);
  const VxBuildErrorInfo* control = VxBuildErrorInfo::getBuildErrorInfoFromID(1);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->getErrorName(), KString("control-build-error-name"));
  EXPECT_EQ(control->getErrorHelp(), KString("control-build-error-help"));
  EXPECT_EQ(VxBuildErrorInfo::getBuildErrorInfo(2)->getErrorID(), 7);
  EXPECT_EQ(VxBuildErrorInfo::getBuildErrorInfoFromID(7)->getErrorHelp(), KString("b"));

  // A negative identifier is refused and adds nothing.
  EXPECT_FALSE(VxBuildErrorInfo::genBuildErrorInfo(-1, KString("a"), KString("b")));
  EXPECT_EQ(VxBuildErrorInfo::getNumBuildErrorInfos(), 3);
  // A later call replaces the texts, built-in ones included.
  EXPECT_TRUE(VxBuildErrorInfo::genBuildErrorInfo(0, KString("x"), KString("y")));
  EXPECT_EQ(VxBuildErrorInfo::getBuildErrorInfoFromID(0)->getErrorName(), KString("x"));
  EXPECT_EQ(VxBuildErrorInfo::getNumBuildErrorInfos(), 3);

  // The warning table is its own.
  EXPECT_EQ(VxBuildWarningInfo::getNumBuildWarningInfos(), 0);
  VxBuildWarningInfo::initBuildWarningInfos();
  EXPECT_EQ(VxBuildWarningInfo::getNumBuildWarningInfos(), 2);
  EXPECT_EQ(VxBuildWarningInfo::getBuildWarningInfoFromID(0)->getWarningName(), KString("default-build-warning-name"));
  // Destroying brings the table back to its state before first use, with no built-in entries.
  VxBuildWarningInfo::destroyAllBuildWarningInfos();
  EXPECT_EQ(VxBuildWarningInfo::getNumBuildWarningInfos(), 0);
}

TEST(VxBuildErrorTest, OneFlagRecordPerControl) {
  VxBuildError error(3);
  EXPECT_EQ(error.getErrorID(), 3);
  VxBuildErrorFlags* first = error.genErrorFlags(4);
  // A repeated call for the same control returns the existing record instead of adding one.
  EXPECT_EQ(error.genErrorFlags(4), first);
  EXPECT_EQ(error.getNumErrorFlags(), 1);
  EXPECT_EQ(error.getErrorFlagsForControl(4), first);
  EXPECT_EQ(error.getErrorFlagsForControl(5), nullptr);
  // This accessor takes a position, unlike getErrorFlagsForControl(); position 1 is past the
  // single record.
  EXPECT_EQ(error.getErrorFlags(1), nullptr);
  // A record with no bits set does not count as having flags; the face flag set next does.
  EXPECT_FALSE(error.hasErrorFlags());
  first->genFaceFlags(2);
  EXPECT_TRUE(error.hasErrorFlags());
  EXPECT_EQ(error.genErrorFlags(-1), nullptr);
  // Clearing drops the flag records but keeps the identifier.
  error.clear();
  EXPECT_EQ(error.getNumErrorFlags(), 0);
  EXPECT_EQ(error.getErrorID(), 3);
}

TEST(VxBuildErrorTest, CopiesOwnTheirRecords) {
  VxBuildWarning source(9);
  source.genWarningFlags(2)->genPointFlags(1);
  source.genWarningFlags(5)->genEdgeFlags(QsArray<int>{4, 6});
  VxBuildWarning copy(source);
  VxBuildWarning assigned;
  // Control 8 exists only in the target, so it shows that assignment replaces the old records
  // instead of merging with them.
  assigned.genWarningFlags(8);
  assigned = source;
  for (VxBuildWarning* w : {&copy, &assigned}) {
    EXPECT_EQ(w->getWarningID(), 9);
    ASSERT_EQ(w->getNumWarningFlags(), 2);
    // Different addresses show that the records were duplicated, not shared, so clearing the copy
    // below leaves source intact.
    EXPECT_NE(w->getWarningFlags(0), source.getWarningFlags(0));
    EXPECT_EQ(w->getWarningFlags(0)->getControlIndex(), 2);
    EXPECT_EQ(w->getWarningFlagsForControl(5)->getEdgeIndices(), (QsArray<int>{4, 6}));
    EXPECT_EQ(w->getWarningFlagsForControl(8), nullptr);
  }
  copy.clearWarningFlags();
  ASSERT_EQ(source.getNumWarningFlags(), 2);
  EXPECT_EQ(source.getWarningFlagsForControl(2)->getPointIndices(), (QsArray<int>{1}));
}

TEST(VxBuildErrorTest, FlagIndicesFollowTheBits) {
  VxBuildErrorFlags flags(0);
  flags.genPointFlags(9);
  // The -1 is skipped and the repeated 3 sets the same bit again. With 9 from the call before, the
  // indices read back in ascending order as {3, 9}.
  flags.genPointFlags(QsArray<int>{3, -1, 3});
  EXPECT_EQ(flags.getPointIndices(), (QsArray<int>{3, 9}));
  EXPECT_FALSE(flags.hasEdgeFlags());
  QsBoolArray bits;
  bits.assign(12, false);
  bits.set(11);
  // The array is merged into the bits already set: 11 joins 3 and 9, and its false entries clear
  // nothing.
  flags.genPointFlags(bits);
  EXPECT_EQ(flags.getPointIndices(), (QsArray<int>{3, 9, 11}));
  EXPECT_TRUE(flags.hasFlags());
  flags.clear();
  EXPECT_FALSE(flags.hasFlags());
  EXPECT_TRUE(flags.getPointIndices().empty());
}
