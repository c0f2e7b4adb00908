#pragma once

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "CommunProduits/Affichage/Noyau/Fenetres.h"
#include "CommunProduits/Base/String.h"

// Open pop-up menus grabbed, their sub-menus opened as a person would, and laid side by side in
// one picture: each row a menu and its open sub-menus, left to right.
class TPlancheMenusEssai {
 public:
  // Runs AOuvrir, which pops a menu up and returns when it closes. From inside the menu's loop (a
  // message posted before it), highlights the item of each caption of ASousMenus in turn and
  // opens its sub-menu with the right arrow, grabs the open pop-ups, then closes them. False
  // when no pop-up was open or a caption was not found.
  bool Ajouter(const std::function<void()>& AOuvrir, const std::vector<String>& ASousMenus = {}) {
    bool saisi = false;
    HWND etape = AllocateHWnd([&](TMessage& AMessage) {
      if (AMessage.Msg != WM_USER) return;
      std::vector<QImage> ligne;
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      saisi = menu != nullptr;
      for (size_t i = 0; menu; ++i) {
        ligne.push_back(menu->grab().toImage());
        if (i == ASousMenus.size()) break;
        QAction* action = Action(*menu, ASousMenus[i]);
        saisi = saisi && action && action->menu();
        if (!saisi) break;
        menu->setActiveAction(action);
        QKeyEvent droite(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(menu, &droite);
        menu = action->menu();
      }
      FLignes.push_back(std::move(ligne));
      while (QWidget* reste = QApplication::activePopupWidget()) reste->close();
    });
    PostMessage(etape, WM_USER, 0, 0);
    AOuvrir();
    DeallocateHWnd(etape);
    return saisi;
  }

  bool Enregistrer(const std::filesystem::path& APng) const {
    constexpr int kEcart = 12;
    int largeur = 0;
    int hauteur = kEcart;
    for (const auto& ligne : FLignes) {
      int l = kEcart;
      int h = 0;
      for (const QImage& image : ligne) {
        l += image.width() + kEcart;
        h = std::max(h, image.height());
      }
      largeur = std::max(largeur, l);
      hauteur += h + kEcart;
    }
    if (largeur == 0) return false;
    QImage planche(largeur, hauteur, QImage::Format_ARGB32);
    planche.fill(QColor(0xE0, 0xE0, 0xE0));
    QPainter peintre(&planche);
    int y = kEcart;
    for (const auto& ligne : FLignes) {
      int x = kEcart;
      int h = 0;
      for (const QImage& image : ligne) {
        peintre.drawImage(x, y, image);
        x += image.width() + kEcart;
        h = std::max(h, image.height());
      }
      y += h + kEcart;
    }
    peintre.end();
    return planche.save(QString::fromStdString(APng.string()));
  }

 private:
  // The action whose text, accelerator marks left out, is ALegende.
  static QAction* Action(const QMenu& AMenu, const String& ALegende) {
    for (QAction* action : AMenu.actions())
      if (QString(action->text()).remove(u'&') == QString::fromStdU16String(ALegende))
        return action;
    return nullptr;
  }

  std::vector<std::vector<QImage>> FLignes;
};
