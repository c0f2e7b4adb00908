#pragma once

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <filesystem>
#include <functional>

#include "CommunProduits/Affichage/Noyau/Fenetres.h"

// Runs AOuvrir, which pops a menu up and returns when it closes, and from inside the menu's own
// loop (a message posted before it) saves the open pop-up to APng, lets AEtape look at it, then
// closes what is open. False when no pop-up was open or the picture was not written.
inline bool CapturerMenuSurgissant(const std::function<void()>& AOuvrir,
                                   const std::filesystem::path& APng,
                                   const std::function<void(QWidget&)>& AEtape = {}) {
  bool saisi = false;
  HWND etape = AllocateHWnd([&](TMessage& AMessage) {
    if (AMessage.Msg != WM_USER) return;
    if (QWidget* menu = QApplication::activePopupWidget()) {
      saisi = menu->grab().toImage().save(QString::fromStdString(APng.string()));
      if (AEtape) AEtape(*menu);
    }
    while (QWidget* reste = QApplication::activePopupWidget()) reste->close();
  });
  PostMessage(etape, WM_USER, 0, 0);
  AOuvrir();
  DeallocateHWnd(etape);
  return saisi;
}
