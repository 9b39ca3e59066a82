#pragma once

#include "core/MatAff4f.h"
#include "applayer/corvane/VxPath.h"

class VxNode;
class VxNodeLink;

// A tool's handle on the object it works on: the path that addObject binds. Replacing the
// node keeps the path (the node changes inside the same link).
class VxObject {
public:
  // keep: the object stays in the scene when the handle is cleared (it is never removed by the
  // handle itself; the flag is kept for callers).
  explicit VxObject(bool keep = true) : m_keep(keep) {}

  VxPath& getPath() { return m_path; }
  const VxPath& getPath() const { return m_path; }
  bool isValid() const { return m_path.isValid(); }
  void clear() { m_path.clear(); }
  VxNode* getNode() const { return m_path.getTailNode(); }
  VxNodeLink* getNodeLink() const { return m_path.getTailLink(); }

  // Puts node in place of the object's node inside its link; false without a valid path or
  // with a null node.
  bool replaceByNode(VxNode* node);
  // Sets the last link's transform so that the object's world transform becomes m; false
  // without a valid path or when the parent levels cannot be inverted.
  bool setGlobalMatrix(const MatAff4f& m);
  bool getKeep() const { return m_keep; }

private:
  VxPath m_path;
  bool m_keep;
};
