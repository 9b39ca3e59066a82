#pragma once

#include "framework/services/FViewServer.h"
#include "framework/testing/EventPump.h"
#include "framework/testing/TestWorkspaceServer.h"
#include "framework/views/FWorkspaceViewWindow.h"
#include "framework/widgets/FFrame.h"
#include "applayer/corvane/VfWorkspaceManager.h"
#include "applayer/corvane/VxViewManager.h"

// The workspace as the application shows it, for a gui test: the view manager, one workspace
// document, and a 320 x 240 workspace view window in a frame on screen, whose views draw
// through the renderers the factory makes (null: the fallback renderer). Closing takes it all
// down in the reverse order and uninstalls the factory.
class TestWorkspaceWindow {
public:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  void open(VxViewManager::RendererFactory createRenderer) {
    VxViewManager::setCreateRendererCB(createRenderer);
    FViewServer::build(new VxViewManager);
    m_documents = new VfWorkspaceManager;
    m_documents->addWorkspaceDocument();
    TestWorkspaceServer::setCurrentWorkspaceManager(m_documents);
    m_root = new RootFrame;
    m_root->ref();
    m_root->setPosition(20, 20);
    m_root->setSize(kWidth + 4, kHeight + 4);
    m_root->build();
    m_root->setVisible(true);
    m_window = new FWorkspaceViewWindow(m_root);
    m_window->ref();
    m_window->setSize(kWidth, kHeight);
    m_window->build();
    m_window->setVisible(true);
    pumpEvents(150);
  }
  void close() {
    if (m_window) m_window->unref();
    FViewServer::destroy();
    if (m_root) m_root->unref();
    TestWorkspaceServer::setCurrentWorkspaceManager(nullptr);
    delete m_documents;
    VxViewManager::setCreateRendererCB(nullptr);
    m_window = nullptr;
    m_root = nullptr;
    m_documents = nullptr;
  }

  VfWorkspaceManager* documents() const { return m_documents; }
  FWorkspaceViewWindow* window() const { return m_window; }

private:
  class RootFrame : public FFrame {
  public:
    RootFrame() : FFrame(nullptr, wxString()) {}
  };

  VfWorkspaceManager* m_documents = nullptr;
  RootFrame* m_root = nullptr;
  FWorkspaceViewWindow* m_window = nullptr;
};
