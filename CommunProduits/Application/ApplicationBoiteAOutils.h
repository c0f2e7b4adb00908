#pragma once

#include <functional>

#include "CommunProduits/Application/MessagesFenetre.h"

// The GUI toolkit's application object as the application base sees it, when the program's loop
// runs over one: the headless loop has none.
//
// Thread: main thread.
class IApplicationBoiteAOutils {
 public:
  using TypeSurInactivite = std::function<void(bool& ADone)>;
  using TypeSurMessage = std::function<void(TMsg& AMessage, bool& AHandled)>;

  virtual ~IApplicationBoiteAOutils() = default;

  // The start step's share: the idle and message handlers become the events of the toolkit's
  // application-events component, the quit hook is set, the toolkit starts, and the main form
  // is the window the desktop lists.
  virtual void Initialiser(TypeSurInactivite ASurInactivite, TypeSurMessage ASurMessage,
                           std::function<void()> ASurQuitter) = 0;
  // The stop step's share: the events component freed, owned pop-ups hidden, then the
  // application's components (its forms) destroyed, last created first.
  virtual void Finaliser() = 0;
  // Disables the application's visible, enabled windows; the opaque list, never null, goes back to
  // ReactiverFenetres, which enables those still alive and frees it.
  virtual void* DesactiverFenetres() = 0;
  virtual void ReactiverFenetres(void* AFenetres) = 0;
};
