/*
 * Keeps a tree node's expanded state and tells its listeners about changes. Every notification
 * here builds an event and sends it through fireTreeModelEvent, which picks the callback by event
 * id and stops once the event is consumed. Removing a child notifies two nodes, the child and then
 * this one, each with its own event.
 */
#include "kernel/KTreeModel.h"

K_DEFINE_CLASS(KTreeModel, "KTreeModel", KEventSource)

KTreeModelEvent::KTreeModelEvent(KTreeModel* node, int id, int childIndex)
    : KEvent(node, id), m_treeChildIndex(childIndex) {}

KTreeModel* KTreeModelEvent::getSourceTreeModel() const { return KTreeModel::cast(getEventSource()); }

void KTreeModelEvent::setSourceTreeModel(KTreeModel* node) { setEventSource(node); }

KTreeModel::KTreeModel(const KTreeModel& other) : KClass(other), KEventSource(other) { *this = other; }

KTreeModel& KTreeModel::operator=(const KTreeModel& other) {
  // Self-assignment would otherwise empty the listener list before reading it.
  if (this == &other) return *this;
  KEventSource::operator=(other);
  // The state is assigned directly, so no expand-changed event is fired.
  m_expanded = other.m_expanded;
  // Empty the list under its own rules, so that a notification walking it stays consistent.
  for (int i = m_listeners.getNumListeners() - 1; i >= 0; --i) m_listeners.removeListener(i);
  for (int i = 0; i < other.m_listeners.getNumListeners(); ++i)
    m_listeners.addListener(other.m_listeners.getListener(i));
  return *this;
}

void KTreeModel::expand() {
  if (m_expanded) return;
  // The state changes before the event goes out, so a listener asking isExpanded gets the new
  // value.
  m_expanded = true;
  fireExpandChanged();
}

void KTreeModel::collapse() {
  if (!m_expanded) return;
  m_expanded = false;
  fireExpandChanged();
}

void KTreeModel::fireExpandChanged() {
  KTreeModelEvent event(this, KTreeModelEvent::e_expandChanged, -1);
  fireTreeModelEvent(event);
}

void KTreeModel::fireTreeModelEvent(KTreeModelEvent& event) {
  using Notification = void (KTreeModelListener::*)(KTreeModelEvent&);
  // The entries stand in the order of the event ids, which start at 1: e_expandChanged, 8, uses
  // entry 7. A new id needs its callback at the matching place and the range test below extended.
  static constexpr Notification kNotifications[] = {
      &KTreeModelListener::onTreeModelChildAdded,       &KTreeModelListener::onTreeModelRemoveChild,
      &KTreeModelListener::onTreeModelRemoveNode,       &KTreeModelListener::onTreeModelSelectionChanged,
      &KTreeModelListener::onTreeModelHighlightChanged, &KTreeModelListener::onTreeModelNameChanged,
      &KTreeModelListener::onTreeModelStateChanged,     &KTreeModelListener::onTreeModelExpandChanged};
  const int id = event.getEventId();
  // Guards the table index; an event with any other id calls no listener.
  const bool known = id >= KTreeModelEvent::e_childAdded && id <= KTreeModelEvent::e_expandChanged;

  m_listeners.startReadArray();
  const int count = m_listeners.getNumListeners();
  for (int i = 0; i < count; ++i) {
    // Checked before each listener, so an event that arrives already consumed reaches none.
    if (event.isConsumed()) break;
    KTreeModelListener* listener = m_listeners.getListener(i);
    if (listener && known) (listener->*kNotifications[id - 1])(event);
  }
  m_listeners.endReadArray();
}

void KTreeModel::onChildAdded(int index) {
  KTreeModelEvent event(this, KTreeModelEvent::e_childAdded, index);
  fireTreeModelEvent(event);
}

void KTreeModel::onRemoveChild(int index) {
  // The child is looked up by index, so it must still be in its place when this is called for its
  // listeners to hear of the removal.
  if (const KTreeModel* child = getChild(index)) {
    // The child is handed out read-only, but telling its listeners changes only its list.
    auto* node = const_cast<KTreeModel*>(child);
    KTreeModelEvent removeNode(node, KTreeModelEvent::e_removeNode, -1);
    node->fireTreeModelEvent(removeNode);
  }
  // A separate event, so consuming the child's notification does not silence this one.
  KTreeModelEvent removeChild(this, KTreeModelEvent::e_removeChild, index);
  fireTreeModelEvent(removeChild);
}
