#pragma once

#include "applayer/corvane/VxPath.h"

class VxNode;
class VxNodePath;

// An object whose node a tool replaces (a shape wrapped by a new dynamic shape): the path is
// taken first, the node to be replaced is held across the replacement, and the object is then
// read back through the same path, which now leads to the new node.
class VxObjectToReplace {
public:
  VxObjectToReplace() = default;
  ~VxObjectToReplace();
  VxObjectToReplace(const VxObjectToReplace&) = delete;
  VxObjectToReplace& operator=(const VxObjectToReplace&) = delete;

  // False (nothing kept) for a path that is not valid.
  bool init(const VxPath& path);
  // The node about to be replaced: it must be the path's tail. Held (one reference) until
  // afterReplaceNode, so that the replacement cannot delete it while the tool still uses it.
  bool beforeReplaceNode(VxNode* node);
  // True when the path is valid and leads to a node other than the one held; the hold ends.
  bool afterReplaceNode();
  // A new selectable object for the path (count 0), or null when the path is not valid.
  VxNodePath* getObject() const;
  const VxPath& getPath() const { return m_path; }

private:
  void release();

  VxPath m_path;
  VxNode* m_replaced = nullptr;
};
