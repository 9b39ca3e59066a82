#pragma once

// Hook point for reporting long activities (start, end, progress) to a manager. The entry
// points do not call the manager yet; a manager overrides the on... hooks.
class QsActivityMgr {
public:
  static void start() {}
  static void end() {}
  static void signal() {}
  static bool isActivityMgrListening() { return m_activityCounter > 0; }
  static void setCurrentActivityManager(QsActivityMgr* manager) { m_activityMgr = manager; }

protected:
  QsActivityMgr();
  virtual ~QsActivityMgr();

  virtual void onStart() {}
  virtual void onEnd() {}
  virtual void onSignal() {}

  static QsActivityMgr* m_activityMgr;
  static int m_activityCounter;
};
