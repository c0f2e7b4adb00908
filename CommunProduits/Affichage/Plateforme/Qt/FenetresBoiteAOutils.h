#pragma once

// Included only by the layer's .cpp files.
#include <QWidget>

#include "CommunProduits/Affichage/Noyau/Fenetres.h"

// A window of the toolkit's that the layer opens (a pop-up menu, a file dialog), known by a handle
// of the class given while the object lives: FenetresAuxiliaires lists it, WM_CLOSE posted to it
// closes the widget, EndDialog ends a dialog. The widget must outlive the object.
class TFenetreBoiteAOutils {
 public:
  TFenetreBoiteAOutils(QWidget& AWidget, StringView AClasse);
  ~TFenetreBoiteAOutils();
  TFenetreBoiteAOutils(const TFenetreBoiteAOutils&) = delete;
  TFenetreBoiteAOutils& operator=(const TFenetreBoiteAOutils&) = delete;

  HWND GetHandle() const { return FHandle; }

 private:
  HWND FHandle = 0;
};
