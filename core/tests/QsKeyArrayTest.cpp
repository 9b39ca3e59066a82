/*
 * Checks a container that finds objects by a non-negative integer key, keeps them in the order
 * they were added and owns them while it holds them. Ownership is the main subject: Record raises
 * a counter in the fixture when it dies, and the tests compare that count after objects are
 * replaced, removed, cleared or left to the array's destructor. Removing or clearing hands the
 * objects back to the caller, while replacing and destroying delete them.
 */
#include "core/QsKeyArray.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A derived record with a member of its own, as the geometry library's error records have:
// deleting it through QsKey must run its whole destructor.
class Record : public QsKey {
public:
  Record(int key, int* deaths) : QsKey(key), m_text("record " + std::to_string(key)), m_deaths(deaths) {}
  // The override makes this fail to compile unless QsKey's destructor is virtual, which deletion
  // through QsKey* depends on.
  ~Record() override { ++*m_deaths; }

private:
  std::string m_text;
  // Borrowed from the fixture, and written to by the destructor.
  int* m_deaths;
};

class QsKeyArrayTest : public ::testing::Test {
protected:
  // The caller owns the result until an array accepts it.
  Record* record(int key) { return new Record(key, &m_deaths); }
  // A fixture member outlives the arrays local to a test body, so their destructors can still
  // count.
  int m_deaths = 0;
};

}  // namespace

TEST_F(QsKeyArrayTest, KeepsOrderOfAdditionAndFindsByKey) {
  QsKeyArray keys;
  QsKey* five = record(5);
  QsKey* two = record(2);
  EXPECT_TRUE(keys.addKey(five));
  EXPECT_TRUE(keys.addKey(two));
  EXPECT_EQ(keys.getNumKeys(), 2);
  // getKey takes a position in order of addition, while findKey takes the key value; 5 stays
  // before 2.
  EXPECT_EQ(keys.getKey(0), five);
  EXPECT_EQ(keys.getKey(1), two);
  EXPECT_EQ(keys.getKey(2), nullptr);
  EXPECT_EQ(keys.getKey(-1), nullptr);
  EXPECT_EQ(keys.findKey(5), five);
  EXPECT_EQ(keys.findKey(2), two);
  // Covers keys below, between and above the stored ones, and a negative one.
  for (int absent : {-1, 0, 1, 3, 4, 6, 100}) EXPECT_EQ(keys.findKey(absent), nullptr) << absent;
}

TEST_F(QsKeyArrayTest, RefusesNullAndNegativeKeys) {
  QsKeyArray keys;
  EXPECT_FALSE(keys.addKey(nullptr));
  // A refused key is not taken over, so the unique_ptr stays its only owner and deletes it.
  std::unique_ptr<QsKey> negative(new QsKey(-3));
  EXPECT_FALSE(keys.addKey(negative.get()));
  EXPECT_EQ(keys.getNumKeys(), 0);
  EXPECT_FALSE(keys.removeKey(nullptr));
}

TEST_F(QsKeyArrayTest, ReplacingDeletesTheReplacedObject) {
  {
    QsKeyArray keys;
    keys.addKey(record(5));
    keys.addKey(record(2));
    // The same key as the first record: the new object takes over position 0 and the old one is
    // deleted.
    QsKey* second = record(5);
    EXPECT_TRUE(keys.addKey(second));
    EXPECT_EQ(m_deaths, 1);
    EXPECT_EQ(keys.getNumKeys(), 2);
    EXPECT_EQ(keys.getKey(0), second);
    // Adding the held object again must not count as a replacement, or the array would delete the
    // object it keeps.
    EXPECT_TRUE(keys.addKey(second));  // the same object again: kept
    EXPECT_EQ(m_deaths, 1);
  }
  // One replaced record and the two still held make three.
  EXPECT_EQ(m_deaths, 3);
}

TEST_F(QsKeyArrayTest, RemoveGivesTheObjectBack) {
  QsKeyArray keys;
  Record* one = record(1);
  QsKey* three = record(3);
  keys.addKey(one);
  keys.addKey(record(2));
  keys.addKey(three);
  EXPECT_TRUE(keys.removeKey(one));
  EXPECT_FALSE(keys.removeKey(one));
  EXPECT_EQ(keys.findKey(3), three);
  // Later entries move down, so three goes from position 2 to 1 and must still be found by its
  // key.
  EXPECT_EQ(keys.getKey(1), three);
  EXPECT_EQ(keys.findKey(1), nullptr);
  EXPECT_EQ(m_deaths, 0);
  delete one;
}

TEST_F(QsKeyArrayTest, ClearLeavesObjectsAliveAndDestructionDeletesHeldOnes) {
  Record* kept = record(0);
  {
    QsKeyArray keys;
    keys.addKey(kept);
    keys.clear();
    EXPECT_EQ(keys.getNumKeys(), 0);
    EXPECT_EQ(keys.findKey(0), nullptr);
    keys.addKey(record(4));
  }
  // Only record 4 was held when the array died; kept had been released by clear and is deleted
  // below.
  EXPECT_EQ(m_deaths, 1);
  delete kept;
}

TEST_F(QsKeyArrayTest, CopyStartsEmptyAndSwapExchanges) {
  QsKeyArray keys;
  keys.addKey(record(1));
  // Copying the pointers would give one object two owners that both delete it, so a copy starts
  // empty. The assertion at the end rules out copy assignment altogether.
  QsKeyArray copy(keys);
  EXPECT_EQ(copy.getNumKeys(), 0);
  EXPECT_EQ(copy.findKey(1), nullptr);
  copy.swap(keys);
  EXPECT_EQ(keys.getNumKeys(), 0);
  EXPECT_NE(copy.findKey(1), nullptr);
  static_assert(!std::is_copy_assignable_v<QsKeyArray>);
}
