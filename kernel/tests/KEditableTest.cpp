/*
 * Checks when a modified object gets validated. A touch records the modification and its source;
 * outside an edition it validates at once, inside one it waits for the outermost end. Afterwards
 * the modified flag is cleared, and the source too unless validation was forced. Starts and ends
 * must balance, and an object must outlive its own validation.
 */
#include "kernel/KEditable.h"

#include <gtest/gtest.h>

namespace {

// Counts validations, and can touch or release itself inside the hook on request. The death
// counter lives outside the object so that it can be read after deletion.
class CountingEditable : public KEditable {
public:
  explicit CountingEditable(int* deaths = nullptr) : m_deaths(deaths) {}
  ~CountingEditable() override {
    if (m_deaths) ++*m_deaths;
  }

  int validations = 0;
  KEventSource* sourceAtValidation = nullptr;
  bool touchWhileValidating = false;
  bool dropReferenceWhileValidating = false;

protected:
  void validateModification() override {
    ++validations;
    sourceAtValidation = getModificationSource();
    if (touchWhileValidating) touch(nullptr);
    if (dropReferenceWhileValidating) unref();
  }

private:
  int* m_deaths;
};

// Only the address matters: it is compared, and must never be dereferenced.
KEventSource* fakeSource() { return reinterpret_cast<KEventSource*>(0x10); }

}  // namespace

TEST(KEditableTest, TouchOutsideEditionValidatesAtOnce) {
  CountingEditable editable;
  editable.touch(fakeSource());
  EXPECT_EQ(editable.validations, 1);
  EXPECT_EQ(editable.sourceAtValidation, fakeSource());
  EXPECT_FALSE(editable.isModified());
  EXPECT_EQ(editable.getModificationSource(), nullptr);
}

TEST(KEditableTest, NestedEditionsValidateOnceAtTheOuterEnd) {
  CountingEditable editable;
  {
    KInEdition outer(&editable);
    {
      KInEdition inner(&editable);
      editable.touch(fakeSource());
      editable.touch(fakeSource());
      EXPECT_TRUE(editable.isInEdition());
    }
    EXPECT_EQ(editable.validations, 0);
    EXPECT_FALSE(editable.canValidateModification());
  }
  EXPECT_EQ(editable.validations, 1);
  EXPECT_FALSE(editable.isInEdition());
  EXPECT_FALSE(editable.isModified());
}

TEST(KEditableTest, EditionWithoutValidateOnlyClears) {
  CountingEditable editable;
  {
    KInEdition scope(&editable, false);
    editable.touch(fakeSource());
  }
  EXPECT_EQ(editable.validations, 0);
  EXPECT_FALSE(editable.isModified());
  EXPECT_EQ(editable.getModificationSource(), nullptr);
}

TEST(KEditableTest, ModificationsMadeDuringValidationAreNotValidatedAgain) {
  CountingEditable editable;
  // The nested touch must neither recurse into validation nor leave the flag set for a later one.
  editable.touchWhileValidating = true;
  editable.touch(nullptr);
  EXPECT_EQ(editable.validations, 1);
  EXPECT_FALSE(editable.isModified());
}

TEST(KEditableTest, EndConstructionAlwaysValidates) {
  CountingEditable editable;
  editable.startConstruction();
  EXPECT_TRUE(editable.isInConstruction());
  editable.touch(nullptr);
  // The false argument, which suppresses validation for an edition, does not do so for a
  // construction.
  editable.endConstruction(false);
  EXPECT_EQ(editable.validations, 1);
}

TEST(KEditableTest, ForceModificationIgnoresEditionsAndKeepsSource) {
  CountingEditable editable;
  editable.startEdition();
  editable.touch(fakeSource());
  editable.forceModification(true);
  EXPECT_EQ(editable.validations, 1);
  EXPECT_FALSE(editable.isModified());
  EXPECT_EQ(editable.getModificationSource(), fakeSource());
  // The forced validation already cleared the flag, so closing the edition finds nothing to do.
  editable.endEdition(true);
  EXPECT_EQ(editable.validations, 1);
}

TEST(KEditableTest, UnbalancedEndBlocksValidationUntilBalanced) {
  CountingEditable editable;
  // An end without a start leaves the nesting unbalanced: the object is not in edition, yet cannot
  // validate until one more start makes up for it.
  editable.endEdition(true);
  EXPECT_FALSE(editable.isInEdition());
  editable.touch(nullptr);
  EXPECT_EQ(editable.validations, 0);
  EXPECT_FALSE(editable.canValidateModification());
  editable.startEdition();
  editable.touch(nullptr);
  EXPECT_EQ(editable.validations, 1);
}

// A stack object (never referenced) survives validation; a referenced one whose last reference
// goes during validation is deleted only when validation is over.
TEST(KEditableTest, ValidationHoldsTheObjectAlive) {
  int deaths = 0;
  {
    CountingEditable onStack(&deaths);
    onStack.touch(nullptr);
    EXPECT_EQ(deaths, 0);
  }
  EXPECT_EQ(deaths, 1);

  deaths = 0;
  auto* shared = new CountingEditable(&deaths);
  // This is the sole reference, given up inside the hook. Deleting at that moment would leave
  // touch() running on a dead object.
  shared->ref();
  shared->dropReferenceWhileValidating = true;
  shared->touch(nullptr);
  EXPECT_EQ(deaths, 1);
}
