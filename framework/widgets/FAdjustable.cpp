/*
 * Hands one event object, by reference, to the model's listeners in turn.
 */
#include "framework/widgets/FAdjustable.h"

#include "framework/foundation/FEventListener.h"

void FAdjustable::fireAdjustmentValueChanged(FAdjustmentEvent& event) {
  m_listeners.dispatch(false, [&](FAdjustmentListener* l) { l->onAdjustmentValueChanged(event); });
}
