/*
 * Answers handle-based window calls for two kinds of window: the layer's own hosts, found through
 * their control, and Qt's menus and dialogs, which have no control. A TFenetreBoiteAOutils gives
 * such a widget a handle and keeps it in a shared map for as long as the object lives. The queries
 * look in that map first, then among the hosts.
 */
#include "CommunProduits/Affichage/Plateforme/FenetresAuxiliaires.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include <map>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Affichage/Plateforme/Qt/FenetresBoiteAOutils.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"

namespace {

constexpr uint32_t kErreurFenetreNonDialogue = 1420;

// The toolkit's windows open now, by handle.
std::map<HWND, QPointer<QWidget>>& FenetresBoiteAOutils() {
  static std::map<HWND, QPointer<QWidget>> fenetres;
  return fenetres;
}

QWidget* WidgetBoiteAOutils(HWND AFenetre) {
  const auto it = FenetresBoiteAOutils().find(AFenetre);
  return it == FenetresBoiteAOutils().end() ? nullptr : it->second.data();
}

}  // namespace

TFenetreBoiteAOutils::TFenetreBoiteAOutils(QWidget& AWidget, StringView AClasse) {
  QPointer<QWidget> widget(&AWidget);
  // The guarded pointer turns null when Qt deletes the widget, so a late WM_CLOSE does nothing.
  FHandle = CreerFenetre(AClasse, [widget](TMessage& AMessage) {
    if (AMessage.Msg == WM_CLOSE && widget) widget->close();
  });
  FenetresBoiteAOutils().emplace(FHandle, widget);
}

TFenetreBoiteAOutils::~TFenetreBoiteAOutils() {
  // Leaves the map before the handle is destroyed, so no lookup can return a dead one.
  FenetresBoiteAOutils().erase(FHandle);
  DetruireFenetre(FHandle);
}

std::vector<HWND> FenetresAuxiliaires() {
  std::vector<HWND> fenetres;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* hote = dynamic_cast<THoteFenetre*>(widget);
    // A form is itself a host's control, so it is filtered out here.
    if (hote && !dynamic_cast<TCustomForm*>(&hote->Controle()))
      fenetres.push_back(hote->Controle().GetHandle());
  }
  for (const auto& [fenetre, widget] : FenetresBoiteAOutils())
    if (widget) fenetres.push_back(fenetre);
  return fenetres;
}

bool IsWindowVisible(HWND AFenetre) {
  if (const QWidget* widget = WidgetBoiteAOutils(AFenetre)) return widget->isVisible();
  const THoteFenetre* hote = TrouverHote(AFenetre);
  return hote && hote->isVisible();
}

String GetWindowText(HWND AFenetre) {
  if (const QWidget* widget = WidgetBoiteAOutils(AFenetre))
    return DepuisQString(widget->windowTitle());
  const TWinControl* controle = FindControl(AFenetre);
  return controle ? controle->GetText() : String();
}

bool EndDialog(HWND AFenetre, intptr_t AResultat) {
  // Null for an unknown handle and for a widget that is no QDialog, such as a menu: both end in
  // the error.
  auto* dialogue = qobject_cast<QDialog*>(WidgetBoiteAOutils(AFenetre));
  if (!dialogue) {
    SetLastError(kErreurFenetreNonDialogue);
    return false;
  }
  (void)AResultat;
  dialogue->reject();
  return true;
}
