#pragma once

#include "CommunProduits/Affichage/Noyau/Fenetres.h"
#include "CommunProduits/Securite/Systeme/MessagesInterProcessus.h"

// Hands the messages of other processes to a window, the session as WParam. It runs on the
// listening thread, so it only posts: the window's handle must outlive the listening.
class TRecepteurMessagesFenetre final : public IRecepteurMessagesInterProcessus {
 public:
  explicit TRecepteurMessagesFenetre(HWND AFenetre) : FFenetre(AFenetre) {}
  void RecevoirMessageOperationInterProcessus(uint32_t AMessage, uint32_t ASession) override {
    PostMessage(FFenetre, AMessage, ASession, 0);
  }

 private:
  const HWND FFenetre;
};
