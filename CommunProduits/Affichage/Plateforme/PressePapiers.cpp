/*
 * Passes text between the application's clipboard and String through the QString conversions, by
 * way of one shared object that has no data of its own.
 */
#include "CommunProduits/Affichage/Plateforme/PressePapiers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"

String TClipboard::GetAsText() const { return DepuisQString(QGuiApplication::clipboard()->text()); }

void TClipboard::SetAsText(StringView ATexte) {
  QGuiApplication::clipboard()->setText(EnQString(ATexte));
}

bool TClipboard::HasFormat(uint16_t AFormat) const {
  if (AFormat != CF_TEXT && AFormat != CF_UNICODETEXT) return false;
  // Qt may have no data to give; null then counts as no text.
  const QMimeData* donnees = QGuiApplication::clipboard()->mimeData();
  return donnees && donnees->hasText();
}

void TClipboard::Clear() { QGuiApplication::clipboard()->clear(); }

TClipboard* Clipboard() {
  static TClipboard presse;
  return &presse;
}
