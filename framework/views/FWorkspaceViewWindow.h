#pragma once

#include "framework/foundation/ParamListener.h"
#include "framework/widgets/FSplitWindow.h"
#include "kernel/KCamera.h"

#include <vector>

class FView;
class Param;

// The window of the 3-D views that the program puts into its main frame: a split window that
// shows one to four views in one of eight split modes, following the preference "split-mode".
// Each view sits in its own FViewWindow; the three- and four-view modes nest two inner split
// windows. A layout change hides the views and places them again: views are never destroyed
// here, and view k is the view server's view k, made through the view manager only when it is
// missing. Describes its arrangement as XML.
//
// Ownership: one reference on each inner split window. The views belong to the view server.
class FWorkspaceViewWindow : public FSplitWindow, public ParamListener {
public:
  // Numbered as the window lays them out; FWorkspaceView numbers its modes otherwise.
  enum SplitMode {
    SPLIT_ONE = 0,
    SPLIT_TWO_HORIZONTAL = 1,
    SPLIT_TWO_VERTICAL = 2,
    SPLIT_THREE_BOTTOM = 3,
    SPLIT_THREE_LEFT = 4,
    SPLIT_THREE_RIGHT = 5,
    SPLIT_THREE_TOP = 6,
    SPLIT_FOUR = 7
  };

  // The mode comes from the preference's text (the eight words only); nothing is laid out yet.
  explicit FWorkspaceViewWindow(FWindow* parent);

  // Builds the window and its inner split windows, lays the views out and makes view 0 current
  // and selected where there is none.
  void build() override;
  // The split window's own element, without the views.
  wxString getXMLDescription() override;
  void paramChangeCB(Param* param) override;

  // The last window made.
  static FWorkspaceViewWindow* getWorkspaceViewWindow() { return s_instance; }
  SplitMode getSplitMode() const { return m_splitMode; }
  // A different mode lays the views out again.
  void setSplitMode(SplitMode mode);
  // The eight words and, on a change of the preference, the five older ones; anything else
  // changes nothing.
  void updateSplitModeFromPreference();
  // The preference is not written back.
  void updatePreferenceFromSplitMode() {}
  // Hides the views, then places them for the mode.
  void update();
  void initCurrentAndSelectedViews();
  void checkViewsVisibility();
  // The view manager's new view (in its view window) set to the view point and registered
  // with the view server.
  FView* buildView(KCamera::ViewPoint viewPoint, int uv);

  // "<view view-point=... percentage=.../>": empty without view or split window; the
  // percentage is empty when the view is not a pane of that split window.
  static wxString getViewXMLDescription(FView* view, const FSplitWindow* splitWindow);
  // The word of the view's camera view point; empty without view, camera or known view point.
  static wxString getViewPointDescription(FView* view);
  // The mode of a word: the eight words, and with older also "split-bottom", "split-top",
  // "split-left", "split-right" and "split-vertical". -1 for any other text.
  static int splitModeFromWord(const wxString& word, bool older);

  FSplitWindow* getFirstInnerWindow() const { return m_first; }
  FSplitWindow* getSecondInnerWindow() const { return m_second; }

protected:
  ~FWorkspaceViewWindow() override;

private:
  FSplitWindow* buildSplitWindow(FWindow* parent);
  Param* splitModePreference() const;

  SplitMode m_splitMode = SPLIT_ONE;
  FSplitWindow* m_first = nullptr;
  FSplitWindow* m_second = nullptr;
  Param* m_splitModePreference = nullptr;

  static FWorkspaceViewWindow* s_instance;
};
