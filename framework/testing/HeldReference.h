#pragma once

// One reference held by a test on a reference-counted object it makes: released at the end of
// the scope, which deletes the object unless somebody else still holds it.
template <class T>
class Held {
public:
  template <class... Args>
  explicit Held(Args&&... args) : m_object(new T(static_cast<Args&&>(args)...)) {
    m_object->ref();
  }
  ~Held() { m_object->unref(); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  T* operator->() const { return m_object; }
  T* get() const { return m_object; }

private:
  T* m_object;
};
