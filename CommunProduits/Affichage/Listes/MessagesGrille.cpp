// The window messages the grid handles itself: the mouse's, turned into MouseDown, MouseMove and
// MouseUp, the double click on a column border, the cursor over the sizing zones, the context
// menu, the wheel, the hint, the drags over it and the messages it posts to itself.
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

#include "CommunProduits/Affichage/Listes/GardeLiberation.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"

namespace {

TShiftState EtatSouris(WPARAM AWParam) {
  TShiftState etat = 0;
  if (AWParam & MK_SHIFT) etat |= ssShift;
  if (AWParam & MK_CONTROL) etat |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) etat |= ssAlt;
  if (AWParam & MK_LBUTTON) etat |= ssLeft;
  if (AWParam & MK_RBUTTON) etat |= ssRight;
  if (AWParam & MK_MBUTTON) etat |= ssMiddle;
  return etat;
}

TPoint PointMessage(const TMessage& AMessage) {
  return {GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)};
}

}  // namespace

bool TVeskListe::TraiterMessageGrille(TMessage& AMessage) {
  const TPoint point = PointMessage(AMessage);
  const TShiftState etat = EtatSouris(AMessage.WParam);
  switch (AMessage.Msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
      TImplemente::WndProc(AMessage);
      const TMouseButton bouton = AMessage.Msg == WM_LBUTTONDOWN ? mbLeft : mbRight;
      MouseDown(bouton, etat, point.X, point.Y);
      return true;
    }
    case WM_LBUTTONDBLCLK: {
      TImplemente::WndProc(AMessage);
      const TGardeLiberation garde(this);
      MouseDown(mbLeft, etat | ssDouble, point.X, point.Y);
      if (garde.Liberee()) return true;
      // A double click on a column border fits the column once the press is over.
      if (FEtatGrille == 2) {
        FSansMouseUpHote = true;
        const TAbstractInfoColonne* colonne = GetInfoColonneAffichee(FIndexTaille);
        FNumeroColonneAjustee = colonne ? colonne->Numero : 0;
        PostMessage(GetHandle(), WM_AJUSTERCOLONNE, static_cast<WPARAM>(FIndexTaille),
                    AMessage.LParam);
      }
      FListeHote->DblClick();
      return true;
    }
    case WM_MOUSEMOVE:
      TImplemente::WndProc(AMessage);
      MouseMove(etat, point.X, point.Y);
      return true;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      TImplemente::WndProc(AMessage);
      const TMouseButton bouton = AMessage.Msg == WM_LBUTTONUP ? mbLeft : mbRight;
      MouseUp(bouton, etat, point.X, point.Y);
      return true;
    }
    case CM_HINTSHOW:
      TraiterHint(AMessage);
      return true;
    case WM_MOUSEWHEEL:
      return TraiterRoulette(AMessage, etat, point);
    case CM_DRAG:
      TraiterMessageGlisser(AMessage);
      return true;
    case WM_QUITTERGLISSEMENT:
      QuitterGlissement();
      return true;
    case WM_AJUSTERCOLONNE:
      if (ColonneAjusteeValide(static_cast<int32_t>(AMessage.WParam)))
        AjusterLargeurColonne(static_cast<int32_t>(AMessage.WParam));
      return true;
    case WM_GETDLGCODE:
      AMessage.Result = DLGC_WANTARROWS;
      return true;
    case WM_ERASEBKGND:
      // The frame covers the whole client area: erasing first would only flicker.
      if (FTrame.GetEmpty()) return false;
      AMessage.Result = 1;
      return true;
    case WM_KILLFOCUS:
      TImplemente::WndProc(AMessage);
      Invalidate();
      return true;
    case WM_NCHITTEST:
      TImplemente::WndProc(AMessage);
      FPointNCHitTest = point;
      return true;
    case WM_SETCURSOR:
      return TraiterCurseur(AMessage);
    case CM_MOUSEENTER:
      TImplemente::WndProc(AMessage);
      FListeHote->NotifierMouseEnter();
      return true;
    case CM_MOUSELEAVE:
      TImplemente::WndProc(AMessage);
      FListeHote->NotifierMouseLeave();
      return true;
    case WM_CONTEXTMENU:
      if (!PopupMenu) return false;
      AfficherMenuContextuel(point);
      AMessage.Result = 1;
      return true;
    default:
      return false;
  }
}

bool TVeskListe::TraiterCurseur(TMessage& AMessage) {
  FEtatCurseur = FEtatGrille;
  if ((AMessage.LParam & 0xFFFF) != HTCLIENT) return false;
  if (FEtatGrille == 0) {
    const TPoint client = ScreenToClient(FPointNCHitTest);
    int32_t index = -1, position = 0;
    DetecterRedimensionnement(client.X, client.Y, FEtatCurseur, index, position);
  }
  if (FEtatCurseur == 1)
    AppliquerCurseur(crVSplit);
  else if (FEtatCurseur == 2)
    AppliquerCurseur(crHSplit);
  else
    AppliquerCurseur(FCurseurCellule);
  // The layer then shows the grid's Cursor.
  AMessage.Result = 0;
  return true;
}

void TVeskListe::AppliquerCurseur(TCursor ACurseur) {
  if (ACurseur != crDefault) {
    if (!FCurseurChange) FCurseurNormal = Cursor;
    FCurseurChange = true;
    Cursor = ACurseur;
  } else if (FCurseurChange) {
    FCurseurChange = false;
    Cursor = FCurseurNormal;
  }
}

// Columns hidden or rebuilt between the double click and this message leave nothing to fit.
bool TVeskListe::ColonneAjusteeValide(int32_t ACol) const {
  if (ACol < 0 || ACol >= FColCount) return false;
  const TAbstractInfoColonne* colonne = GetInfoColonneAffichee(ACol);
  return (colonne ? colonne->Numero : 0) == FNumeroColonneAjustee;
}
