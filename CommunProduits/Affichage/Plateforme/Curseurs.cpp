/*
 * Turns cursor numbers into Qt cursors and applies the screen's cursor as Qt's application-wide
 * override. A number is looked up among the standard shapes first, then among the cursors given to
 * the screen, which LoadCursor can make from PNG resources.
 */
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"

#include <QGuiApplication>
#include <QPixmap>

#include "CommunProduits/Affichage/Plateforme/Qt/Curseurs.h"

namespace {

const std::map<TCursor, Qt::CursorShape> kFormes = {
    {crDefault, Qt::ArrowCursor},
    {crNone, Qt::BlankCursor},
    {crArrow, Qt::ArrowCursor},
    {crCross, Qt::CrossCursor},
    {crIBeam, Qt::IBeamCursor},
    {crSizeNESW, Qt::SizeBDiagCursor},
    {crSizeNS, Qt::SizeVerCursor},
    {crSizeNWSE, Qt::SizeFDiagCursor},
    {crSizeWE, Qt::SizeHorCursor},
    {crUpArrow, Qt::UpArrowCursor},
    {crHourGlass, Qt::WaitCursor},
    {crDrag, Qt::DragMoveCursor},
    {crNoDrop, Qt::ForbiddenCursor},
    {crHSplit, Qt::SplitHCursor},
    {crVSplit, Qt::SplitVCursor},
    {crMultiDrag, Qt::DragCopyCursor},
    {crSQLWait, Qt::WaitCursor},
    {crNo, Qt::ForbiddenCursor},
    {crAppStart, Qt::BusyCursor},
    {crHelp, Qt::WhatsThisCursor},
    {crHandPoint, Qt::PointingHandCursor},
    {crSizeAll, Qt::SizeAllCursor},
};

}  // namespace

// A number in kFormes gets its standard shape even if SetCursors stored another cursor under it;
// an unknown number gets the arrow.
QCursor CurseurQt(TCursor ACursor) {
  if (const auto it = kFormes.find(ACursor); it != kFormes.end()) return it->second;
  if (const HCURSOR curseur = Screen()->GetCursors(ACursor)) return curseur->Curseur;
  return Qt::ArrowCursor;
}

HCURSOR LoadCursor(HINSTANCE AInstance, StringView ANom) {
  (void)AInstance;
  const TRessource* ressource = TrouverEntreeRessource(u"CURSEUR", ANom);
  if (!ressource) return nullptr;
  QPixmap image;
  if (!image.loadFromData(ressource->Debut, static_cast<uint>(ressource->Fin - ressource->Debut),
                          "PNG"))
    return nullptr;
  return new TCurseurQt{QCursor(image, ressource->PointChaudX, ressource->PointChaudY)};
}

TScreen::TScreen() = default;

TScreen::~TScreen() {
  if (FCursor != crDefault) QGuiApplication::restoreOverrideCursor();
  for (const auto& [numero, curseur] : FCursors) delete curseur;
}

// Keeps at most one entry on Qt's override stack, present while FCursor is not crDefault. Going
// from crDefault to crHourGlass pushes, then to crSizeAll replaces, then back to crDefault pops
// once.
void TScreen::SetCursor(TCursor ACursor) {
  if (ACursor == FCursor) return;
  if (ACursor == crDefault)
    QGuiApplication::restoreOverrideCursor();
  else if (FCursor == crDefault)
    QGuiApplication::setOverrideCursor(CurseurQt(ACursor));
  else
    QGuiApplication::changeOverrideCursor(CurseurQt(ACursor));
  FCursor = ACursor;
}

HCURSOR TScreen::GetCursors(TCursor ANumero) const {
  const auto it = FCursors.find(ANumero);
  return it == FCursors.end() ? nullptr : it->second;
}

// Takes ownership of ACurseur and deletes the cursor it replaces; a new number starts with a null
// place, which delete ignores.
void TScreen::SetCursors(TCursor ANumero, HCURSOR ACurseur) {
  auto& place = FCursors[ANumero];
  delete place;
  place = ACurseur;
}

TScreen* Screen() {
  // Made with the first use on the main thread; lives until Qt's application has gone.
  static TScreen* const kEcran = new TScreen();
  return kEcran;
}
