#pragma once

class QsString;

// The channel through which the geometry library reports bugs and information texts to the
// host. The host derives from it and installs its manager in m_solidaneSignalManager (not
// owned by the library); without one, signals go nowhere.
class VxSolidaneSignalManager {
public:
  virtual void onSolidaneBug(const QsString& text);
  virtual void onSolidaneInfo(const QsString& text);

  static void signalSolidaneBug(const QsString& text);
  static void signalSolidaneInfo(const QsString& text);

  static VxSolidaneSignalManager* m_solidaneSignalManager;

protected:
  ~VxSolidaneSignalManager() = default;
};
