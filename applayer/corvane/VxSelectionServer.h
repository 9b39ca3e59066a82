#pragma once

#include <wx/string.h>

#include <cstdint>

class Param;
class VxPath;
class VxSelection;

// Which add mode each modifier gives (none, Shift, Ctrl, Alt).
class VxSelectionAddMode {
public:
  void setOperatorBinding(int none, int shift, int ctrl, int alt);
  int getAddMode(bool shift, bool ctrl, bool alt) const;

private:
  int32_t m_modes[4] = {3, 1, 2, 0};
};

// The selection services: the selection mode (the kernel's bits 8 objects, 1 points, 2 edges,
// 4 faces, shown by the Param "selection-mode" with the words "selection-object", "-point",
// "-edge", "-face") and the application of a picked selection to the scene's selection.
class VxSelectionServer {
public:
  // Add modes of doSelection.
  enum AddMode : int32_t { e_remove = 0, e_add = 1, e_toggle = 2, e_replace = 3 };

  // Makes the mode Param and puts the kernel in object mode; exit deletes the Param.
  static void init();
  static void exit();

  static int getSelectionMode();
  // False, nothing changed, for a value that is not one of the four bits.
  static bool changeSelectionMode(int mode);
  // Null before init.
  static Param* getSelectionModeParam();
  static wxString modeToString(int mode);
  // The bits of a mode word, or 0.
  static int stringToMode(const wxString& word);

  // Picks at the last click and applies the result with the add mode; false without a scene.
  static bool doSelection(int addMode);
  // Applies picked to the current scene graph's selection with the add mode (recorded for
  // undo); false without a scene graph or with an unknown add mode.
  static bool doSelection(int addMode, const VxSelection* picked);
  // The selection that applying picked to current with the add mode gives (count 0), or null
  // for an unknown add mode.
  static VxSelection* combine(const VxSelection& current, const VxSelection& picked, int addMode);

  // Every object under the scene's root; false without a scene graph.
  static bool selectAll();
  // Drops the items that no longer lead to an object; true when the selection is then empty.
  static bool checkEmptySelection();
  static void deselectAllEdges();
  // Erases the faces marked for path in the current selection from its face set (recorded for
  // undo) and drops those marks; false without marked faces or a face-set tail.
  static bool deleteSelectedFaces(const VxPath& path, bool);

  static VxSelectionAddMode& getSelectionAddMode();

  // Dynamic levels (see VxDynamicShape): 0 the results, k the shapes k dynamic shapes deep, the
  // range (the deepest nesting in the scene) the controls. The Param "dynamic-level" offers
  // "dynamic-result", "dynamic-intermediate-k" for each level between and "dynamic-control"
  // (the controls whatever the range); the Param "dynamic-level-scope" says where the level
  // applies: "dynamic-selection" the selected objects only (the others are picked at their
  // results), "dynamic-scene" every object. Both exist between init and exit.
  // The current level in the current scene graph (the control word gives the range).
  static int getDynamicLevel();
  static Param* getDynamicLevelParam();
  static Param* getDynamicLevelScopeParam();
  // False, nothing changed, for a word that is not offered (or a level above the range).
  static bool changeDynamicLevel(const wxString& word);
  static bool changeDynamicLevel(int level);
  static bool changeDynamicLevelScope(const wxString& word);
  static bool isDynamicLevelScopeScene();
  // The word of a level within a range (0 "dynamic-result", range "dynamic-control").
  static wxString dynamicLevelToString(int level, int range);
  // Offers the intermediate words of the current scene graph's range (an intermediate level
  // beyond it becomes the control level); returns the range. Cheap: it runs every frame.
  static int updateNumDynamicLevels();

private:
  static void initDynamicLevels();
  static void exitDynamicLevels();
};
