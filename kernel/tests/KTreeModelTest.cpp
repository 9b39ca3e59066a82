/*
 * Checks KTreeModel as a node of a tree and as a source of events. State changes and child changes
 * on a node become KTreeModelEvents, whose ID selects one listener operation, and the logging
 * listener records the operation together with the child index. ParentNode supplies real children,
 * since the base class has none. The tests also cover consumed events, listeners that leave during
 * a notification, copies of nodes, and the run-time type registration.
 */
#include "kernel/KTreeModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Logs "<node>:<id>/<child index>" for every notification it hears.
class LoggingTreeListener : public KTreeModelListener {
public:
  LoggingTreeListener(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {}

  void onTreeModelChildAdded(KTreeModelEvent& e) override { note("added", e); }
  void onTreeModelRemoveChild(KTreeModelEvent& e) override { note("removeChild", e); }
  void onTreeModelRemoveNode(KTreeModelEvent& e) override { note("removeNode", e); }
  void onTreeModelSelectionChanged(KTreeModelEvent& e) override { note("selection", e); }
  void onTreeModelHighlightChanged(KTreeModelEvent& e) override { note("highlight", e); }
  void onTreeModelNameChanged(KTreeModelEvent& e) override { note("name", e); }
  void onTreeModelStateChanged(KTreeModelEvent& e) override { note("state", e); }
  void onTreeModelExpandChanged(KTreeModelEvent& e) override { note("expand", e); }

  // Marks the event as consumed, which keeps it from the listeners registered after this one.
  bool consume = false;
  KTreeModel* removeFrom = nullptr;
  KTreeModel* lastSource = nullptr;

private:
  void note(const char* what, KTreeModelEvent& e) {
    // The index is -1 for events that don't concern a particular child.
    m_log->push_back(m_name + ":" + what + "/" + std::to_string(e.getTreeChildIndex()));
    lastSource = e.getSourceTreeModel();
    if (consume) e.setConsumed(true);
    if (removeFrom) removeFrom->removeTreeModelListener(this);
  }

  std::vector<std::string>* m_log;
  std::string m_name;
};

// A node with real children, as the application's scene nodes have.
class ParentNode : public KTreeModel {
public:
  int getNumChildren() const override { return static_cast<int>(m_children.size()); }
  const KTreeModel* getChild(int index) const override {
    return index >= 0 && index < getNumChildren() ? m_children[index].get() : nullptr;
  }
  // The child is stored before the notification, so a listener can already reach it under the
  // reported index.
  void add() {
    m_children.push_back(std::make_unique<KTreeModel>());
    onChildAdded(getNumChildren() - 1);
  }
  void remove(int index) {
    // Must come before the erase: onRemoveChild looks the child up by index to notify its
    // listeners too, and after the erase the index would name another child or none.
    onRemoveChild(index);
    m_children.erase(m_children.begin() + index);
  }
  // Unlike getChild, this doesn't check the index. The node keeps ownership, and the pointer is
  // valid until the child is removed.
  KTreeModel* child(int index) { return m_children[index].get(); }

private:
  std::vector<std::unique_ptr<KTreeModel>> m_children;
};

class SelectCountingNode : public KTreeModel {
public:
  void select() override { ++selects; }
  int selects = 0;
};

}  // namespace

TEST(KTreeModelTest, BaseNodeAnswersNeutralDefaults) {
  KTreeModel node;
  EXPECT_EQ(node.getNumChildren(), 0);
  EXPECT_EQ(node.getParent(), nullptr);
  EXPECT_EQ(node.getChild(0), nullptr);
  EXPECT_TRUE(node.getName().isEmpty());
  // Being selectable is separate from being selected: the base node permits selection but keeps no
  // selected state.
  EXPECT_TRUE(node.canSelect());
  EXPECT_FALSE(node.isSelected());
  EXPECT_FALSE(node.isDGModel() || node.canCollapseDG() || node.canRemoveLastDGLevel() || node.canUnclone());
  EXPECT_FALSE(node.isLocked() || node.hasHiddenFaces() || node.isHighlighted());
  EXPECT_TRUE(node.isVisible() && node.isPublic());
  EXPECT_FALSE(node.dropModelIn(&node) || node.dropModelBefore(&node) || node.dropModelAfter(&node));
  EXPECT_TRUE(node.isExpanded());
}

TEST(KTreeModelTest, ExpandAndCollapseFireOnlyOnChange) {
  std::vector<std::string> log;
  KTreeModel node;
  LoggingTreeListener listener(&log, "n");
  node.addTreeModelListener(&listener);
  // A new node is already expanded, so this call changes nothing and fires nothing. Of the calls
  // that follow, the second collapse is likewise silent, which leaves two events.
  node.expand();
  EXPECT_TRUE(log.empty());
  node.collapse();
  EXPECT_FALSE(node.isExpanded());
  node.collapse();
  node.expand();
  EXPECT_EQ(log, (std::vector<std::string>{"n:expand/-1", "n:expand/-1"}));
  EXPECT_EQ(listener.lastSource, &node);
}

TEST(KTreeModelTest, EachIdReachesItsOperation) {
  std::vector<std::string> log;
  KTreeModel node;
  LoggingTreeListener listener(&log, "n");
  node.addTreeModelListener(&listener);
  // IDs 1 to 8 each have an operation; 0 and 9 lie just outside and must reach none. The index id
  // * 10 shows that the value is passed through unchanged.
  for (int id = 0; id <= 9; ++id) {
    KTreeModelEvent event(&node, id, id * 10);
    node.fireTreeModelEvent(event);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"n:added/10", "n:removeChild/20", "n:removeNode/30", "n:selection/40",
                                           "n:highlight/50", "n:name/60", "n:state/70", "n:expand/80"}));
}

TEST(KTreeModelTest, ChildAddedAndRemoved) {
  std::vector<std::string> log;
  ParentNode parent;
  LoggingTreeListener parentListener(&log, "parent"), childListener(&log, "child");
  parent.addTreeModelListener(&parentListener);
  parent.add();
  parent.add();
  parent.child(1)->addTreeModelListener(&childListener);
  // The removed child is told first, as removeNode without an index, and then the parent reports
  // removeChild with the index.
  parent.remove(1);
  EXPECT_EQ(log, (std::vector<std::string>{"parent:added/0", "parent:added/1", "child:removeNode/-1",
                                           "parent:removeChild/1"}));
}

TEST(KTreeModelTest, RemovingFromABaseNodeFiresOnlyRemoveChild) {
  std::vector<std::string> log;
  LoggingTreeListener listener(&log, "n");
  // The using declaration makes onRemoveChild callable from the test.
  struct Exposed : KTreeModel {
    using KTreeModel::onRemoveChild;
  };
  Exposed exposed;
  exposed.addTreeModelListener(&listener);
  // The base getChild returns null, so there is no child to notify and only the node's own event
  // remains. The index 4 is reported without being checked against the number of children.
  exposed.onRemoveChild(4);
  EXPECT_EQ(log, (std::vector<std::string>{"n:removeChild/4"}));
}

TEST(KTreeModelTest, ConsumedEventStopsTheListenersAfter) {
  std::vector<std::string> log;
  KTreeModel node;
  LoggingTreeListener a(&log, "a"), b(&log, "b");
  a.consume = true;
  node.addTreeModelListener(&a);
  node.addTreeModelListener(&b);
  // b hears nothing because a consumes the event first. KSymmetrySource behaves differently and
  // calls the remaining listeners anyway.
  node.collapse();
  EXPECT_EQ(log, (std::vector<std::string>{"a:expand/-1"}));
  KTreeModelEvent consumed(&node, KTreeModelEvent::e_nameChanged, -1);
  consumed.setConsumed(true);
  // An event that is already consumed when it is fired reaches no listener, so the log keeps its
  // single entry.
  node.fireTreeModelEvent(consumed);
  EXPECT_EQ(log.size(), 1u);
}

TEST(KTreeModelTest, ListenerRemovingItselfAndCopies) {
  std::vector<std::string> log;
  KTreeModel node;
  LoggingTreeListener a(&log, "a"), b(&log, "b");
  a.removeFrom = &node;
  node.addTreeModelListener(&a);
  node.addTreeModelListener(&b);
  // a removes itself while this event is delivered, yet b still gets it; the expand that follows
  // finds only b.
  node.collapse();
  node.expand();
  EXPECT_EQ(log, (std::vector<std::string>{"a:expand/-1", "b:expand/-1", "b:expand/-1"}));
  // Collapsing before the copy shows that the copy takes over the state. It also lets
  // copy.expand() below be a real change that fires.
  node.collapse();
  KTreeModel copy(node);
  EXPECT_FALSE(copy.isExpanded());
  log.clear();
  copy.expand();
  EXPECT_EQ(log, (std::vector<std::string>{"b:expand/-1"}));
  EXPECT_EQ(b.lastSource, &copy);
}

TEST(KTreeModelTest, SourceTreeModelOnlyForTreeModels) {
  KTreeModelEvent empty;
  EXPECT_EQ(empty.getEventId(), -1);
  EXPECT_EQ(empty.getTreeChildIndex(), -1);
  EXPECT_EQ(empty.getSourceTreeModel(), nullptr);
  // The event accepts any event source, but getSourceTreeModel answers only for a tree model and
  // otherwise returns null.
  KEventSource other;
  empty.setEventSource(&other);
  EXPECT_EQ(empty.getSourceTreeModel(), nullptr);
  ParentNode node;
  empty.setSourceTreeModel(&node);
  EXPECT_EQ(empty.getSourceTreeModel(), &node);
  // An event can be built without a node; its source is then null.
  KTreeModelEvent nullNode(nullptr, KTreeModelEvent::e_stateChanged, 2);
  EXPECT_EQ(nullNode.getEventSource(), nullptr);
}

TEST(KTreeModelTest, RegisteredUnderTheEventSource) {
  KTreeModel node;
  const KType& type = KTreeModel::getClassTypeID();
  EXPECT_TRUE(KType::getFromName(KString(u"KTreeModel")) == &type);
  EXPECT_TRUE(type.isDerivedFrom(KEventSource::getClassTypeID()));
  EXPECT_TRUE(KTreeModel::hasCompatibleType(&node));
  EXPECT_FALSE(KTreeModel::hasCompatibleType(nullptr));
  KEventSource other;
  EXPECT_FALSE(KTreeModel::hasCompatibleType(&other));
  // The caller owns the object that createInstance returns, as with copyClone below, so both go
  // into a unique_ptr.
  std::unique_ptr<KClass> built(type.createInstance());
  ASSERT_NE(KTreeModel::cast(built.get()), nullptr);
  // Collapsed is not the initial state, so the clone can only be collapsed if copyClone copies the
  // node instead of building a new one.
  node.collapse();
  std::unique_ptr<KClass> clone(node.copyClone());
  ASSERT_NE(KTreeModel::cast(clone.get()), nullptr);
  EXPECT_FALSE(KTreeModel::cast(clone.get())->isExpanded());
}

TEST(KTreeModelTest, ClickSelects) {
  SelectCountingNode node;
  // onClick goes through the virtual select(), so a derived node decides what a click does.
  node.onClick(true, false);
  EXPECT_EQ(node.selects, 1);
  KTreeModel base;
  base.onClick(false, false);  // the base select does nothing
  EXPECT_FALSE(base.isSelected());
}
