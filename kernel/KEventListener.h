#pragma once

// Base of the kernel's listener interfaces, which add one empty virtual operation per kind of
// notification. Firers that honour the fire-enabled flag skip a listener whose flag is off.
class KEventListener {
public:
  KEventListener() = default;
  KEventListener(const KEventListener&) = default;
  KEventListener& operator=(const KEventListener&) = default;
  virtual ~KEventListener() = default;

  bool isFireEnabled() const { return m_fireEnabled; }
  void setFireEnabled(bool enabled) { m_fireEnabled = enabled; }

private:
  bool m_fireEnabled = true;
};
